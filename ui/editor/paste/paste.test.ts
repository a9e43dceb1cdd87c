import { afterEach, describe, expect, it, vi } from 'vitest';
import { useFreshStore } from '../../app/store/testStore';
import { setActiveEditorView } from '../activeView';
import { stateWith, viewOf } from '../testState';
import { pastedText, pasteHtml, takesHtmlPaste } from './htmlPaste';
import { saveClipboardImage } from './imagePaste';

const dialog = vi.hoisted(() => ({ message: vi.fn() }));
const fs = vi.hoisted(() => ({ mkdir: vi.fn(), writeFile: vi.fn(), exists: vi.fn(async (_path: string) => false) }));
vi.mock('../../host/dialog', () => dialog);
vi.mock('../../host/fs', () => fs);

describe('HTML paste', () => {
  it.each([
    ['rich text in a paragraph', 'x ', 2, '<p>go <b>now</b></p>', true],
    ['rich text inside a fence', '```\n\n```', 4, '<p>go</p>', false],
    ['rich text right after an inline code span', 'a `b`', 5, '<p>go</p>', false],
    ['comments only', 'x ', 2, '<!--StartFragment--><!--EndFragment-->', false],
    ['white space only', 'x ', 2, ' \n ', false],
  ])('%s: taken %s', (_name, doc, at, html, taken) => {
    expect(takesHtmlPaste(viewOf(stateWith(doc, [at])), html)).toBe(taken);
  });

  it.each([
    ['Markdown that says more', 'go **now**', 'go now', 'go **now**'],
    ['Markdown equal to the plain text: the plain text with its own white space', 'go now', '  go now\n', '  go now\n'],
    ['no Markdown', '', 'go', 'go'],
  ])('%s', (_name, markdown, plain, inserted) => {
    expect(pastedText(markdown, plain)).toBe(inserted);
  });

  it('inserts the converted Markdown only while its view is active', async () => {
    const view = viewOf(stateWith('x ', [2]));
    setActiveEditorView(view);
    await pasteHtml(view, '<p>go <b>now</b></p>', 'go now');
    expect(view.state.doc.toString()).toBe('x go **now**');
    setActiveEditorView(viewOf(stateWith('')));
    await pasteHtml(view, '<p>more <i>text</i></p>', 'more text');
    expect(view.state.doc.toString()).toBe('x go **now**');
    setActiveEditorView(null);
  });
});

describe('saveClipboardImage', () => {
  const { state } = useFreshStore();
  afterEach(() => {
    vi.resetAllMocks();
    setActiveEditorView(null);
  });
  const png = new Blob([new Uint8Array([137, 80, 78, 71])], { type: 'image/png' });

  function activeView() {
    const view = viewOf(stateWith('see ', [4]));
    setActiveEditorView(view);
    return view;
  }

  it('writes the image below the document and inserts its link', async () => {
    state().setImageSaveDir('my assets/../../up');
    vi.spyOn(Date, 'now').mockReturnValue(1700000000000);
    vi.spyOn(Math, 'random').mockReturnValue(0.0421);
    const { appStore } = await import('../../app/store');
    appStore.setState({ filePath: '/data/notes/plan.md' });
    const view = activeView();
    await saveClipboardImage(view, png);
    expect(fs.mkdir).toHaveBeenCalledWith('/data/notes/my assets/up', { recursive: true });
    expect(fs.writeFile).toHaveBeenCalledWith('/data/notes/my assets/up/image-1700000000000-42.png', new Uint8Array([137, 80, 78, 71]));
    expect(view.state.doc.toString()).toBe('see ![](<my assets/up/image-1700000000000-42.png>)');
    expect(dialog.message).not.toHaveBeenCalled();
  });

  it('takes the next number where a file of that name is already there, writing over nothing', async () => {
    state().setImageSaveDir('assets');
    vi.spyOn(Date, 'now').mockReturnValue(1700000000000);
    vi.spyOn(Math, 'random').mockReturnValue(0.0421);
    fs.exists.mockImplementation(async (path: string) => path.endsWith('-42.png') || path.endsWith('-43.png'));
    const { appStore } = await import('../../app/store');
    appStore.setState({ filePath: '/data/notes/plan.md' });
    const view = activeView();
    await saveClipboardImage(view, png);
    expect(fs.writeFile).toHaveBeenCalledTimes(1);
    expect(fs.writeFile).toHaveBeenCalledWith('/data/notes/assets/image-1700000000000-44.png', new Uint8Array([137, 80, 78, 71]));
    expect(view.state.doc.toString()).toBe('see ![](assets/image-1700000000000-44.png)');
  });

  it('asks to save an untitled document first and writes nothing', async () => {
    const view = activeView();
    await saveClipboardImage(view, png);
    expect(dialog.message).toHaveBeenCalledWith('Save the document first before saving an image.', expect.objectContaining({ kind: 'warning', title: 'Quillora' }));
    expect(fs.writeFile).not.toHaveBeenCalled();
    expect(view.state.doc.toString()).toBe('see ');
  });

  it('reports a failed write with its text and inserts nothing', async () => {
    const { appStore } = await import('../../app/store');
    appStore.setState({ filePath: '/data/plan.md' });
    fs.writeFile.mockRejectedValue(new Error('disk full'));
    const view = activeView();
    await saveClipboardImage(view, png);
    expect(dialog.message).toHaveBeenCalledWith('Failed to save the image:\ndisk full', expect.objectContaining({ kind: 'error' }));
    expect(view.state.doc.toString()).toBe('see ');
  });

  it.each([
    ['another view became active', () => setActiveEditorView(viewOf(stateWith('')))],
    ['the document was saved under another path', async () => (await import('../../app/store')).appStore.setState({ filePath: '/data/other.md' })],
  ])('writes but inserts nothing when %s meanwhile', async (_name, meanwhile) => {
    const { appStore } = await import('../../app/store');
    appStore.setState({ filePath: '/data/plan.md' });
    fs.writeFile.mockImplementation(async () => {
      await meanwhile();
    });
    const view = activeView();
    await saveClipboardImage(view, png);
    expect(fs.writeFile).toHaveBeenCalledTimes(1);
    expect(view.state.doc.toString()).toBe('see ');
  });
});
