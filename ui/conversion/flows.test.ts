// The import and export flows over fake dialogs, host and store: what each
// answer and each host result leads to, in order.
import { describe, expect, it } from 'vitest';
import { translate } from '../i18n';
import { createConversions } from './index';
import type { ActiveDocument, FlowDeps } from './flowDeps';

interface Fake {
  deps: FlowDeps;
  /** Everything the flow did, in order. */
  log: unknown[];
  doc: ActiveDocument;
  /** Answers of the open or save dialog (null: cancelled) and of questions, taken in order. */
  paths: (string | null)[];
  answers: boolean[];
  /** The result of each host command: a value, or a failure text to reject with. */
  host: Record<string, { value?: unknown; failure?: string }>;
  settles: boolean;
  /** Set while the flow waits for the host; release it to let the host answer. */
  hold: Promise<void> | null;
  /** Files that are not on disk. */
  missing: string[];
}

function fake(): Fake {
  const f: Fake = {
    log: [],
    doc: { markdown: '# Report: Q1\n\n![Logo|200](a.png)\n', frontmatter: 'title: A', filePath: null },
    paths: [],
    answers: [],
    host: {},
    settles: true,
    hold: null,
    missing: [],
    deps: undefined as unknown as FlowDeps,
  };
  f.deps = {
    dialog: {
      openFile: async (filters) => (f.log.push(['open', filters]), f.paths.shift() ?? null),
      saveFile: async (defaultPath, filters) => (f.log.push(['save', defaultPath, filters]), f.paths.shift() ?? null),
      message: async (text, kind) => void f.log.push(['message', kind, text]),
      ask: async (text) => (f.log.push(['ask', text]), f.answers.shift() ?? false),
    },
    bridge: {
      invoke: async <T>(cmd: string, args: Record<string, unknown>): Promise<T> => {
        f.log.push(['invoke', cmd, args]);
        if (f.hold) await f.hold;
        const result = f.host[cmd] ?? { value: null };
        if (result.failure !== undefined) throw result.failure;
        return result.value as T;
      },
    },
    store: {
      flushPendingEdits: () => {
        f.log.push(['flush']);
        f.doc = { ...f.doc, markdown: f.doc.markdown + 'late edit\n' };
      },
      activeDocument: () => f.doc,
      settleActiveDocument: async () => (f.log.push(['settle']), f.settles),
      importDoc: (text) => void f.log.push(['importDoc', text]),
    },
    inlineDiagrams: async (markdown) => markdown.replace('```mermaid\nA\n```', '<div>drawn</div>'),
    busy: async (work) => {
      f.log.push(['busy']);
      try {
        return await work();
      } finally {
        f.log.push(['idle']);
      }
    },
    fileExists: async (path) => !f.missing.includes(path),
  };
  return f;
}

const DOCUMENTS = [{ name: 'Documents', extensions: ['docx', 'odt', 'rtf', 'html', 'htm', 'epub'] }];
const PDF = [{ name: 'PDF', extensions: ['pdf'] }];

describe('importFromDocument', () => {
  it.each([
    ['a converted text replaces the document once it is settled', { value: '# From Word\n' }, true, [['settle'], ['importDoc', '# From Word\n']]],
    ['white space only gives an empty heading', { value: ' \n\n' }, true, [['settle'], ['importDoc', '# \n']]],
    ['a document that may not be dropped stays', { value: 'text' }, false, [['settle']]],
    ['no Pandoc: a warning', { failure: 'PANDOC_NOT_FOUND' }, true, [['message', 'warning', translate('pandoc.notFound')]]],
    [
      'another failure: its whole text',
      { failure: 'pandoc 변환에 실패했습니다: bad\nfile' },
      true,
      [['message', 'error', 'Import failed:\npandoc 변환에 실패했습니다: bad\nfile']],
    ],
  ])('%s', async (_name, result, settles, after) => {
    const f = fake();
    f.paths = ['/in/a b.docx'];
    f.host.import_pandoc = result;
    f.settles = settles;
    await createConversions(() => f.deps).importFromDocument();
    expect(f.log).toEqual([['open', DOCUMENTS], ['busy'], ['invoke', 'import_pandoc', { input: '/in/a b.docx' }], ['idle'], ...after]);
  });

  it('a cancelled dialog calls nothing', async () => {
    const f = fake();
    await createConversions(() => f.deps).importFromDocument();
    expect(f.log).toEqual([['open', DOCUMENTS]]);
  });
});

describe('importFromPdf', () => {
  const question = ['ask', translate('pandoc.pdfImportWarning')];
  it.each([
    ['text is imported as it is', ['Yes'], { value: '  Page one\f' }, [['busy'], ['invoke', 'import_pdf', { input: '/p.pdf' }], ['idle'], ['settle'], ['importDoc', '  Page one\f']]],
    ['only blank lines: a warning, nothing imported', ['Yes'], { value: '\n \n\f' }, [['busy'], ['invoke', 'import_pdf', { input: '/p.pdf' }], ['idle'], ['message', 'warning', translate('pandoc.pdfImportEmpty')]]],
    ['a failure: its text, no token test', ['Yes'], { failure: 'PANDOC_NOT_FOUND' }, [['busy'], ['invoke', 'import_pdf', { input: '/p.pdf' }], ['idle'], ['message', 'error', 'Import failed:\nPANDOC_NOT_FOUND']]],
    ['No to the question calls nothing', ['No'], { value: 'x' }, []],
  ])('%s', async (_name, answers, result, after) => {
    const f = fake();
    f.paths = ['/p.pdf'];
    f.answers = answers.map((a) => a === 'Yes');
    f.host.import_pdf = result;
    await createConversions(() => f.deps).importFromPdf();
    expect(f.log).toEqual([['open', PDF], question, ...after]);
  });

  it('a cancelled dialog asks nothing', async () => {
    const f = fake();
    await createConversions(() => f.deps).importFromPdf();
    expect(f.log).toEqual([['open', PDF]]);
  });
});

describe('exportDocument', () => {
  const saved = (name: string, label: string, ext: string) => ['save', name, [{ name: label, extensions: [ext] }]];

  it.each([
    ['docx', 'export_pandoc', { to: 'docx' }, 'Report Q1.docx', 'Word document', '![Logo](a.png){width=200}'],
    ['html', 'export_pandoc', { to: 'html' }, 'Report Q1.html', 'HTML document', '![Logo](a.png){width=200}'],
    ['pdf', 'export_pdf', {}, 'Report Q1.pdf', 'PDF document', '![Logo](a.png){width=200}'],
  ] as const)('%s: pending edits first, the prepared text to %s', async (format, cmd, extra, name, label, image) => {
    const f = fake();
    f.paths = ['/out/file'];
    await createConversions(() => f.deps).exportDocument(format);
    const content = `---\ntitle: A\n---\n\n# Report: Q1\n\n${image}\nlate edit\n`;
    expect(f.log).toEqual([
      ['flush'],
      ['busy'],
      ['idle'],
      saved(name, label, format),
      ['busy'],
      ['invoke', cmd, { content, ...extra, output: '/out/file' }],
      ['idle'],
    ]);
  });

  it('draws diagrams for HTML and PDF, not for DOCX; videos become players in HTML only', async () => {
    const contents: Record<string, unknown> = {};
    for (const format of ['docx', 'html', 'pdf'] as const) {
      const f = fake();
      f.doc = { markdown: '```mermaid\nA\n```\n\n![](https://youtu.be/dQw4w9WgXcQ)\n', frontmatter: null, filePath: null };
      f.deps.store.flushPendingEdits = () => {};
      f.paths = ['/out/x'];
      await createConversions(() => f.deps).exportDocument(format);
      contents[format] = (f.log.find((e) => (e as unknown[])[0] === 'invoke') as [string, string, { content: string }])[2].content;
    }
    expect(contents.docx).toBe('```mermaid\nA\n```\n\n![](https://youtu.be/dQw4w9WgXcQ)\n');
    expect(contents.pdf).toBe('<div>drawn</div>\n\n![](https://youtu.be/dQw4w9WgXcQ)\n');
    expect(contents.html).toMatch(/^<div>drawn<\/div>\n\n<span class="ql-youtube-line"><iframe class="ql-youtube" src="https:\/\/www\.youtube\.com\/embed\/dQw4w9WgXcQ" width="560" height="315" title="YouTube video"/);
  });

  it('makes relative images absolute for a saved document in DOCX only', async () => {
    const sent: Record<string, string> = {};
    for (const [format, filePath] of [['docx', '/d/my 5%/doc.md'], ['html', '/d/my 5%/doc.md'], ['docx', null]] as const) {
      const f = fake();
      f.doc = { markdown: '![a](a.png)', frontmatter: null, filePath };
      f.deps.store.flushPendingEdits = () => {};
      f.paths = ['/out/x'];
      await createConversions(() => f.deps).exportDocument(format);
      sent[`${format} ${filePath}`] = (f.log.find((e) => (e as unknown[])[0] === 'invoke') as [string, string, { content: string }])[2].content;
    }
    expect(sent).toEqual({ 'docx /d/my 5%/doc.md': '![a](</d/my 5%25/a.png>)', 'html /d/my 5%/doc.md': '![a](a.png)', 'docx null': '![a](a.png)' });
  });

  it.each([
    ['without warnings nothing follows', null, []],
    ['warnings of another kind change nothing', { warnings: '[WARNING] This document format requires a nonempty <title> element.' }, []],
    [
      'images Pandoc could not fetch are named after the export',
      { warnings: '[WARNING] Could not fetch resource /d/x%23y/img/red.png: replacing image with description\n[WARNING] Could not fetch resource http://127.0.0.1:9/n.png: HttpExceptionRequest {' },
      [['message', 'warning', translate('pandoc.imagesLeftOut', { count: 2, images: 'img/red.png, http://127.0.0.1:9/n.png' })]],
    ],
  ] as const)('DOCX of a saved document with a reference image: %s', async (_name, value, after) => {
    const f = fake();
    f.doc = { markdown: '![r][logo] ![n](http://127.0.0.1:9/n.png)\n\n[logo]: img/red.png\n', frontmatter: null, filePath: '/d/x#y/doc.md' };
    f.deps.store.flushPendingEdits = () => {};
    f.paths = ['/out/x.docx'];
    f.host.export_pandoc = { value };
    await createConversions(() => f.deps).exportDocument('docx');
    const content = '![r][logo] ![n](http://127.0.0.1:9/n.png)\n\n[logo]: /d/x%23y/img/red.png\n';
    const sent = f.log.findIndex((entry) => (entry as unknown[])[0] === 'invoke');
    expect(f.log.slice(sent)).toEqual([['invoke', 'export_pandoc', { content, to: 'docx', output: '/out/x.docx' }], ['idle'], ...after]);
  });

  it('leaves local images that are not on disk out of a DOCX, as their alt text, and names them with those Pandoc left out', async () => {
    const f = fake();
    f.doc = {
      markdown: '![Here|20](here.png) ![*Gone* 1.|20](gone.png) ![r][g] ![x](/abs/x%20y.png) ![w](http://127.0.0.1:9/w.png)\n\n[g]: sub/g.png\n',
      frontmatter: null,
      filePath: '/d/doc.md',
    };
    f.missing = ['/d/gone.png', '/d/sub/g.png', '/abs/x y.png'];
    f.deps.store.flushPendingEdits = () => {};
    f.paths = ['/out/x.docx'];
    f.host.export_pandoc = { value: { warnings: '[WARNING] Could not fetch resource http://127.0.0.1:9/w.png: HttpExceptionRequest' } };
    await createConversions(() => f.deps).exportDocument('docx');
    // The definition no image uses any more stays as written.
    const content = '![Here](/d/here.png){width=20} Gone 1\\. r x ![w](http://127.0.0.1:9/w.png)\n\n[g]: sub/g.png\n';
    const sent = f.log.findIndex((entry) => (entry as unknown[])[0] === 'invoke');
    const images = 'gone.png, /abs/x%20y.png, sub/g.png, http://127.0.0.1:9/w.png';
    expect(f.log.slice(sent)).toEqual([
      ['invoke', 'export_pandoc', { content, to: 'docx', output: '/out/x.docx' }],
      ['idle'],
      ['message', 'warning', translate('pandoc.imagesLeftOut', { count: 4, images })],
    ]);
  });

  it.each([
    ['no Pandoc', 'docx', 'PANDOC_NOT_FOUND', 'warning', translate('pandoc.notFound')],
    ['PDF on this platform', 'pdf', 'PDF_UNSUPPORTED', 'warning', translate('pandoc.pdfUnsupported')],
    ['a YAML error, whole', 'html', 'pandoc 변환에 실패했습니다: YAML parse exception at line 1', 'error', 'Export failed:\npandoc 변환에 실패했습니다: YAML parse exception at line 1'],
  ] as const)('%s: the message box', async (_name, format, failure, kind, text) => {
    const f = fake();
    f.paths = ['/out/x'];
    f.host[format === 'pdf' ? 'export_pdf' : 'export_pandoc'] = { failure };
    await createConversions(() => f.deps).exportDocument(format);
    expect(f.log.at(-1)).toEqual(['message', kind, text]);
  });

  it('a cancelled save dialog writes nothing; an untitled body suggests "untitled"', async () => {
    const f = fake();
    f.doc = { markdown: 'no heading', frontmatter: null, filePath: null };
    await createConversions(() => f.deps).exportDocument('docx');
    expect(f.log.filter((e) => ['save', 'invoke'].includes((e as string[])[0]!))).toEqual([saved('untitled.docx', 'Word document', 'docx')]);
  });
});

describe('one conversion per window', () => {
  it('drops a request made while another runs, then takes the next', async () => {
    const f = fake();
    let release!: () => void;
    f.hold = new Promise((resolve) => (release = resolve));
    f.paths = ['/a.docx', '/b.docx'];
    f.host.import_pandoc = { value: 'imported' };
    const conversions = createConversions(() => f.deps);
    const first = conversions.importFromDocument();
    await new Promise((resolve) => setTimeout(resolve, 0));
    await conversions.exportDocument('html');
    await conversions.importFromPdf();
    release();
    await first;
    f.hold = null;
    await conversions.importFromDocument();
    const commands = f.log.filter((e) => (e as string[])[0] === 'invoke' || (e as string[])[0] === 'save' || (e as string[])[0] === 'importDoc');
    expect(commands).toEqual([
      ['invoke', 'import_pandoc', { input: '/a.docx' }],
      ['importDoc', 'imported'],
      ['invoke', 'import_pandoc', { input: '/b.docx' }],
      ['importDoc', 'imported'],
    ]);
  });

  it('takes requests again after a flow failed', async () => {
    const f = fake();
    f.deps.dialog.openFile = async () => {
      throw new Error('no dialog');
    };
    const conversions = createConversions(() => f.deps);
    await expect(conversions.importFromDocument()).rejects.toThrow('no dialog');
    f.deps.dialog.openFile = async () => '/x.docx';
    f.host.import_pandoc = { value: 'x' };
    await conversions.importFromDocument();
    expect(f.log).toContainEqual(['invoke', 'import_pandoc', { input: '/x.docx' }]);
  });
});
