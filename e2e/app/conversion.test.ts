// File › Import and Export in the real program, with Debian's Pandoc and the
// PDF text extractor, offline, the dialogs answered by script: a saved
// document in a folder with a space, "#" and "?" exported to DOCX (every
// image embedded and sized, reference images too; those that cannot be
// read or fetched named after the export) and to HTML (tables, drawn diagrams and
// videos as shown), a Pandoc-made DOCX and a one-page PDF imported as
// untitled documents.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startApp, type Session } from './webdriver';
import { waitFor } from './x11';

const PDF_FIXTURE = fileURLToPath(new URL('./fixtures/one-page.pdf', import.meta.url));
/** A 1 × 1 PNG. */
const PNG = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==', 'base64');

const DOCUMENT = [
  '# Export test',
  '',
  '![Logo|200](assets/red.png)',
  '',
  '![Space](a%20b.png)',
  '',
  '![Referenced][logo] ![Gone](http://127.0.0.1:9/gone.png) ![Lost](assets/lost.png)',
  '',
  '[logo]: assets/ref.png',
  '',
  '```csv',
  'name,count',
  'a<b,1',
  '```',
  '',
  '```mermaid',
  'graph TD',
  '  A-->B',
  '```',
  '**text**',
  '',
  '![Intro|640](https://www.youtube.com/watch?v=dQw4w9WgXcQ)',
  '',
].join('\n');

let work: string;
let dialogs: string;
let docPath: string;
let app: Session;

/** The next answers of the system's dialogs, in order. */
function answer(...answers: unknown[]): void {
  writeFileSync(path.join(dialogs, 'answers.json'), JSON.stringify(answers));
}

/** The dialogs asked since the last call. */
let askedSeen = 0;
function asked(): { kind: string; question: Record<string, unknown> }[] {
  const file = path.join(dialogs, 'asked.jsonl');
  const lines = existsSync(file) ? readFileSync(file, 'utf8').split('\n').filter(Boolean) : [];
  const fresh = lines.slice(askedSeen).map((line) => JSON.parse(line));
  askedSeen = lines.length;
  return fresh;
}

/** Chooses File › `submenu` › `id` with clicks, as a user would. */
async function choose(id: string): Promise<void> {
  await app.executeAsync(
    `const [id, done] = arguments;
     document.querySelector('.menubar-menu[data-menu="file"] > .menubar-menu-title').click();
     requestAnimationFrame(() => { document.querySelector('button.menubar-item[data-id="' + id + '"]').click(); done(null); });`,
    [id],
  );
}

function store<T>(expression: string): Promise<T> {
  return app.executeAsync<T>(`const s = window.__quilloraApp.store.getState(); arguments[0](${expression});`);
}

beforeAll(async () => {
  work = mkdtempSync(path.join(tmpdir(), 'quillora-conversion-'));
  dialogs = path.join(work, 'dialogs');
  mkdirSync(dialogs);
  const folder = path.join(work, 'my docs #1?');
  mkdirSync(path.join(folder, 'assets'), { recursive: true });
  writeFileSync(path.join(folder, 'assets', 'red.png'), PNG);
  writeFileSync(path.join(folder, 'a b.png'), PNG);
  // Other bytes than the other images', so that the file gets media of its own.
  writeFileSync(path.join(folder, 'assets', 'ref.png'), Buffer.concat([PNG, Buffer.from('ref')]));
  docPath = path.join(folder, 'report.md');
  writeFileSync(docPath, DOCUMENT);
  app = await startApp({ args: [docPath], env: { QUILLORA_TEST_DIALOGS: dialogs } });
  await app.post('/timeouts', { script: 120_000 });
  await waitFor(() => store<boolean>(`s.filePath === ${JSON.stringify(docPath)} && s.markdown.includes('Export test')`), 30_000, 'the document');
});

afterAll(async () => {
  await app?.close();
  rmSync(work, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
});

describe('export', () => {
  it('to DOCX embeds each relative image, sized, names the one it could not fetch and leaves the document as it was', async () => {
    const target = path.join(work, 'out', 'report.docx');
    mkdirSync(path.dirname(target), { recursive: true });
    answer(target, 'Ok');
    await app.executeAsync(`window.__quilloraApp.conversion.exportDocument('docx').then(() => arguments[0](null));`);
    const [save, box, ...more] = asked();
    expect(save).toEqual({ kind: 'save', question: { defaultPath: path.join(path.dirname(docPath), 'Export test.docx'), filters: [{ name: 'Word document', extensions: ['docx'] }] } });
    expect(box).toMatchObject({ kind: 'message', question: { kind: 'warning' } });
    // Offline, the video's watch address (an image in DOCX) cannot be fetched either.
    const [, count, named] = /^Exported, but (\d+) images could not be included: (.*)$/.exec(String(box!.question.message)) ?? [];
    expect(named?.split(', ')).toEqual(expect.arrayContaining(['assets/lost.png', 'http://127.0.0.1:9/gone.png']));
    expect(named?.split(', ')).toHaveLength(Number(count));
    expect(more).toEqual([]);
    const listing = execFileSync('unzip', ['-l', target], { encoding: 'utf8' });
    expect(listing.match(/word\/media\/\S+/g)).toHaveLength(3);
    const xml = execFileSync('unzip', ['-p', target, 'word/document.xml'], { encoding: 'utf8' });
    expect(xml).toContain('cx="1905000"');
    expect(await store(`[s.filePath, s.dirty]`)).toEqual([docPath, false]);
  });

  it('to HTML from the menu shows CSV tables, drawn diagrams and videos as the editor does', async () => {
    const target = path.join(work, 'out', 'report.html');
    answer(target);
    await choose('export.html');
    const html = await waitFor(() => existsSync(target) && readFileSync(target, 'utf8').includes('</html>') && readFileSync(target, 'utf8'), 60_000, 'the HTML file');
    expect(html).toContain('<table class="ql-csv"><thead><tr><th>name</th><th>count</th></tr></thead><tbody><tr><td>a&lt;b</td><td>1</td></tr></tbody></table>');
    const diagram = html.indexOf('class="ql-mermaid-block"');
    expect(diagram).toBeGreaterThan(0);
    expect(html.indexOf('<svg', diagram)).toBeGreaterThan(diagram);
    expect(html.indexOf('<strong>text</strong>', diagram)).toBeGreaterThan(diagram);
    expect(html).toMatch(/<iframe class="ql-youtube" src="https:\/\/www\.youtube\.com\/embed\/dQw4w9WgXcQ" width="640" height="315"/);
    expect(html).not.toContain('```');
  });
});

describe('import', () => {
  it('of a Pandoc-made DOCX gives an untitled, changed document', async () => {
    const source = path.join(work, 'made by pandoc.docx');
    execFileSync('pandoc', ['-f', 'gfm', '-t', 'docx', '-o', source], { input: '# Imported heading\n\nSome **bold** words.\n' });
    asked();
    answer(source);
    await choose('import.doc');
    await waitFor(() => store<boolean>(`s.markdown.includes('Imported heading')`), 60_000, 'the imported document');
    expect(await store(`[s.filePath, s.dirty, s.markdown.includes('**bold**')]`)).toEqual([null, true, true]);
    expect(asked()[0]).toEqual({ kind: 'open', question: { multiple: false, directory: false, filters: [{ name: 'Documents', extensions: ['docx', 'odt', 'rtf', 'html', 'htm', 'epub'] }] } });
  });

  it('of a one-page PDF gives its text, after the question', async () => {
    // The imported document above has no file: saying No to dropping it is not asked in tab mode, asked otherwise.
    answer(PDF_FIXTURE, 'Yes', 'Yes');
    await choose('import.pdf');
    await waitFor(() => store<boolean>(`s.markdown.includes('Quarterly garden report')`), 60_000, 'the PDF text');
    expect(await store(`[s.filePath, s.dirty, s.markdown.includes('Carrots came up early this year.')]`)).toEqual([null, true, true]);
    const questions = asked();
    expect(questions.slice(0, 2).map((q) => q.kind)).toEqual(['open', 'message']);
    expect(String(questions[1]!.question.message)).toContain('Only the PDF’s text is extracted');
  });
});

describe('a frontmatter Pandoc cannot read', () => {
  it('ends the export in the error box with Pandoc\'s message', async () => {
    await app.executeAsync(`window.__quilloraApp.store.getState().setFrontmatter('title: [unclosed'); arguments[0](null);`);
    const target = path.join(work, 'out', 'broken.html');
    asked();
    answer(target, 'Ok');
    await app.executeAsync(`window.__quilloraApp.conversion.exportDocument('html').then(() => arguments[0](null));`);
    const [save, box] = asked();
    expect(save!.kind).toBe('save');
    expect(box!.kind).toBe('message');
    expect(box!.question).toMatchObject({ kind: 'error', title: 'Quillora' });
    expect(String(box!.question.message)).toMatch(/^Export failed:\npandoc 변환에 실패했습니다: YAML parse exception at line 2/);
  });
});
