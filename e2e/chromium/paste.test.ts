// Pasting into the editor of the built interface: an image is written into
// the image folder beside the document and linked; clipboard HTML becomes
// Markdown outside code and stays plain text inside it.
import { readdir, readFile, writeFile } from 'node:fs/promises';
import { describe, expect, it } from 'vitest';
import { solidPng } from '../app/png';
import type { App } from './harness';
import { useFileSession } from './fileSession';

const session = useFileSession();

/** Opens `text` saved as plan.md, the cursor at its end, or with `secondLine` at the start of its second line. */
async function openSaved(text: string, secondLine = false): Promise<App> {
  const file = session.files.file('plan.md');
  await writeFile(file, text);
  session.app = await session.harness.openApp({ files: session.files, answers: { take_opened_file: { value: file } } });
  const { page } = session.app;
  await page.waitForFunction(() => window.__quilloraApp?.store.getState().filePath !== null);
  await page.locator('.cm-content').click();
  await page.keyboard.press(secondLine ? 'Control+Home' : 'Control+End');
  if (secondLine) await page.keyboard.press('ArrowDown');
  return session.app;
}

/** Dispatches a paste event on the editor with `data` (type → text) and, when given, a PNG file. */
async function paste(page: App['page'], data: Record<string, string>, png?: number[]): Promise<void> {
  await page.evaluate(
    ([entries, bytes]) => {
      const transfer = new DataTransfer();
      for (const [type, text] of Object.entries(entries)) transfer.setData(type, text);
      if (bytes) transfer.items.add(new File([new Uint8Array(bytes)], 'shot.png', { type: 'image/png' }));
      document.querySelector('.cm-content')!.dispatchEvent(new ClipboardEvent('paste', { clipboardData: transfer, bubbles: true, cancelable: true }));
    },
    [data, png] as const,
  );
}

/** The editor's text, pending edits written to the store first. */
const markdown = (page: App['page']) =>
  page.evaluate(() => {
    window.__quilloraApp!.flushPendingEdits();
    return window.__quilloraApp!.store.getState().markdown;
  });

describe('paste', () => {
  it('an image is written to assets/ beside the document and linked at the cursor', async () => {
    const { page } = await openSaved('see ');
    const png = [...solidPng(4, 3, [255, 0, 0])];
    await paste(page, { 'text/html': '<img src="https://example.org/x.png">' }, png);
    await expect.poll(() => readdir(session.files.file('assets')).catch(() => [])).toHaveLength(1);
    const [name] = await readdir(session.files.file('assets'));
    expect(name).toMatch(/^image-\d{13}-\d{1,3}\.png$/);
    expect([...(await readFile(session.files.file(`assets/${name}`)))]).toEqual(png);
    await expect.poll(() => markdown(page)).toBe(`see ![](assets/${name})`);
  });

  it.each([
    ['outside code HTML becomes Markdown', 'text ', false, 'text **bold** [link](https://example.org)'],
    ['inside a fence HTML pastes as plain text', '```\nx\n```\n', true, 'bold linkx'],
  ])('%s', async (_name, text, inFence, expected) => {
    const { page } = await openSaved(text, inFence);
    await paste(page, { 'text/html': '<b>bold</b> <a href="https://example.org">link</a>', 'text/plain': 'bold link' });
    await expect.poll(() => markdown(page)).toContain(expected);
    if (inFence) expect(await markdown(page)).not.toContain('**');
  });
});
