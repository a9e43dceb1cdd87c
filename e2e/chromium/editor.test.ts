// The Markdown editor in the built interface: live preview of every construct,
// ticking task boxes, anchor jumps, the video sandbox and the store sync.
import path from 'node:path';
import { describe, expect, it } from 'vitest';
import type { Locator } from 'playwright-core';
import type { CannedAnswer } from '../../ui/host/standin';
import { openDocument, RESULTS_DIR, type App } from './harness';
import { usePageSession } from './fileSession';

const session = usePageSession();
const { harness } = session;

const PIXEL = 'data:image/png;base64,iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==';

/** A line's text as the live preview shows it, without its fold triangle. */
const shownText = (line: Locator) =>
  line.evaluate((el) => {
    const copy = el.cloneNode(true) as HTMLElement;
    copy.querySelectorAll('.cm-md-fold-tri').forEach((tri) => tri.remove());
    return copy.textContent;
  });

const FIXTURE = [
  'Plain opening line.',
  '',
  '# Heading one',
  '',
  '## Heading two ^intro',
  '',
  'Some **strong**, *em*, `code`, ~~gone~~ and ==highlight== text.',
  '',
  'A [link](https://example.com "Title") and a [file](docs/My Notes.md).',
  '',
  `![Dot|40x20](${PIXEL})`,
  '',
  '![clip|320x180](https://www.youtube.com/watch?v=dQw4w9WgXcQ)',
  '',
  '- [ ] todo',
  '- [x] done',
  '- [-] cancelled',
  '- [/] doing',
  '- [?] review',
  '- [!] important',
  '- plain item',
  '',
  'A note[^n] here.',
  '',
  '[^n]: The footnote text.',
  '',
  '| Left | Centre | Right |',
  '|:-----|:------:|------:|',
  '| a | **b** | c |',
  '',
  '```csv',
  'name,qty',
  'apple,3',
  '```',
  '',
  '```mermaid',
  'graph TD',
  '  A-->B',
  '```',
  '',
  '```mindmap',
  '# Root',
  '## Child',
  '```',
  '',
  'Jump to [[#^intro|the intro]] or [[^missing]].',
  '',
  'Back to [the top](#heading-one).',
  '',
  'Last line.',
].join('\n');

/** Opens the interface with cleared local storage and the given document loaded into the editor. */
async function openWith(text: string, height = 720, answers: Record<string, CannedAnswer> = {}): Promise<App> {
  session.app = await openDocument(harness, text, height, answers);
  return session.app;
}

const storeText = (a: App) => a.page.evaluate(() => window.__quilloraApp!.store.getState().markdown);

/** Puts the cursor at the end of the first line whose text is `line`, by clicking and pressing End. */
async function cursorToLine(a: App, line: string): Promise<void> {
  await a.page.locator('.cm-line', { hasText: line }).first().click();
  await a.page.keyboard.press('End');
}

describe('editor', () => {
  it('renders every construct with the cursor outside, and reveals source inside', async () => {
    const a = await openWith(FIXTURE, 3200);
    const page = a.page;
    await expect.poll(() => page.locator('.cm-md-task').count()).toBe(6);
    const states = await page.locator('.cm-md-task').evaluateAll((els) => els.map((e) => e.className));
    expect(states.map((c) => c.replace('cm-md-task cm-md-task--', ''))).toEqual(['todo', 'done', 'cancelled', 'doing', 'review', 'important']);
    await expect(page.locator('.cm-md-bullet').count()).resolves.toBe(1);
    await expect(page.locator('.cm-md-table-render:not(.cm-md-csv) th').allTextContents()).resolves.toEqual(['Left', 'Centre', 'Right']);
    await expect(page.locator('.cm-md-table-render:not(.cm-md-csv) td strong').count()).resolves.toBe(1);
    await expect(page.locator('.cm-md-csv td').allTextContents()).resolves.toEqual(['apple', '3']);
    await expect.poll(() => page.locator('.cm-md-mermaid svg').count(), { timeout: 20_000 }).toBe(1);
    await expect(page.locator('img.cm-md-img').evaluate((img: HTMLImageElement) => [img.style.width, img.style.height, img.alt])).resolves.toEqual([
      '40px',
      '20px',
      'Dot',
    ]);
    await expect(page.locator('.cm-md-footnote-ref').textContent()).resolves.toBe('n');
    await expect(page.locator('.cm-md-anchor-ref').allTextContents()).resolves.toEqual(['⚓the intro', '⚓missing']);
    await expect(page.locator('.cm-md-anchor-ref.unknown').getAttribute('title')).resolves.toBe('No line is anchored as ^missing');
    await expect(shownText(page.locator('.cm-line', { hasText: 'Heading one' }))).resolves.toBe('Heading one');
    await expect(page.locator('.cm-md-hl').textContent()).resolves.toBe('highlight');
    await page.screenshot({ path: path.join(RESULTS_DIR, 'editor-outside.png'), fullPage: true });

    await cursorToLine(a, 'Heading one');
    await expect(shownText(page.locator('.cm-line', { hasText: 'Heading one' }))).resolves.toBe('# Heading one');
    await cursorToLine(a, 'Some strong');
    await expect(page.locator('.cm-line', { hasText: 'Some' }).textContent()).resolves.toBe('Some strong, em, code, gone and highlight text.');
    await page.locator('.cm-md-strong').click();
    await expect(page.locator('.cm-line', { hasText: 'Some' }).textContent()).resolves.toContain('**strong**');
    await page.screenshot({ path: path.join(RESULTS_DIR, 'editor-inside-strong.png'), fullPage: true });
    await page.locator('.cm-md-table-render:not(.cm-md-csv)').click();
    await expect.poll(() => page.locator('.cm-md-table-render:not(.cm-md-csv)').count()).toBe(0);
    await expect(page.locator('.cm-line.cm-md-table').count()).resolves.toBe(3);
    await page.screenshot({ path: path.join(RESULTS_DIR, 'editor-inside-table.png'), fullPage: true });
  });

  const NESTED_BLOCKS = [
    'Above the blocks.',
    '',
    '- ```csv',
    '  name,qty',
    '  apple,3',
    '  ```',
    '',
    'Between one.',
    '',
    '> ```mermaid',
    '> graph TD',
    '>   A-->B',
    '> ```',
    '',
    'Between two.',
    '',
    '- | h | i |',
    '  |---|---|',
    '  | x | y |',
    '',
    'Below the blocks.',
  ].join('\n');

  it.each([
    ['a csv block in a list item', '.cm-md-csv', 'Above the blocks.', '- ```csv', '- csv'],
    ['a diagram in a quote', '.cm-md-mermaid', 'Between one.', '> ```mermaid', '> mermaid'],
    ['a table in a list item', '.cm-md-table-render:not(.cm-md-csv)', 'Between two.', '- | h | i |', '- | h | i |'],
  ])('opens %s by a click and by ArrowDown from the line above', async (name, widget, above, firstLine, shown) => {
    const a = await openWith(NESTED_BLOCKS);
    const page = a.page;
    const block = page.locator('.cm-md-block').filter({ has: page.locator(widget) });
    await block.waitFor({ timeout: 20_000 });
    await page.screenshot({ path: path.join(RESULTS_DIR, 'editor-nested-blocks.png') });
    await block.click();
    await expect.poll(() => block.count()).toBe(0);
    await expect(page.locator('.cm-line', { hasText: shown }).first().textContent()).resolves.toBe(shown);
    await page.screenshot({ path: path.join(RESULTS_DIR, `editor-nested-open-${name.split(' ')[1]}.png`) });
    await cursorToLine(a, 'Below the blocks.');
    await block.waitFor();
    await cursorToLine(a, above);
    await page.keyboard.press('Home');
    await page.keyboard.press('ArrowDown');
    await page.keyboard.press('ArrowDown');
    await expect.poll(() => block.count()).toBe(0);
    await page.keyboard.type('Q');
    await expect.poll(() => storeText(a)).toContain(`\nQ${firstLine}\n`);
  });

  it('keeps the brackets of text that is no link, and shows footnote and anchor sources whole', async () => {
    const text = [
      'A [draft] word, a note[^n] and [[#^intro|the intro]] with a [real](https://example.com) link.',
      '',
      '[^n]: The footnote text.',
      '',
      '## Heading ^intro',
    ].join('\n');
    const a = await openWith(text);
    const page = a.page;
    const first = page.locator('.cm-line').first();
    await page.locator('.cm-md-anchor-ref').waitFor();
    await expect(first.textContent()).resolves.toBe('A [draft] word, a noten and ⚓the intro with a real link.');
    await expect(page.locator('.cm-md-link').allTextContents()).resolves.toEqual(['real']);
    await expect(page.locator('.cm-md-footnote-def').textContent()).resolves.toBe('[^n]: The footnote text.');
    await page.screenshot({ path: path.join(RESULTS_DIR, 'editor-brackets.png') });
    await page.locator('.cm-md-footnote-ref').click();
    await expect.poll(() => first.textContent()).toContain('note[^n] and');
    await page.locator('.cm-md-anchor-ref').click();
    await expect.poll(() => first.textContent()).toContain('and [[#^intro|the intro]] with');
    await page.screenshot({ path: path.join(RESULTS_DIR, 'editor-brackets-revealed.png') });
  });

  it("draws diagrams in the editor's colours and shows a bad one's error only in its area", async () => {
    const a = await openWith('intro\n\n```mermaid\ngraph TD\n  A-->B\n```\n\n```mermaid\nnot a diagram at all\n```\n\nend');
    const page = a.page;
    await page.locator('.cm-md-mermaid svg').waitFor({ timeout: 20_000 });
    await expect.poll(() => page.locator('.cm-md-mermaid-error').count(), { timeout: 20_000 }).toBe(1);
    await expect(page.locator('.cm-md-mermaid-error').textContent()).resolves.toMatch(/\S/);
    const colours = await page.evaluate(() => {
      const fill = (selector: string, property: 'fill' | 'stroke') => getComputedStyle(document.querySelector(selector)!)[property];
      return {
        text: getComputedStyle(document.querySelector('.cm-content')!).color,
        edge: fill('.cm-md-mermaid svg .flowchart-link', 'stroke'),
        label: getComputedStyle(document.querySelector('.cm-md-mermaid svg .nodeLabel')!).color,
      };
    });
    expect(colours.edge).toBe(colours.text);
    expect(colours.label).toBe(colours.text);
    await expect(page.evaluate(() => document.querySelectorAll('body > :not(#root):not(script)').length)).resolves.toBe(0);
  });

  it('gives the video iframe its sandbox and permission list', async () => {
    const a = await openWith(FIXTURE);
    const frame = a.page.locator('.cm-md-youtube iframe');
    await expect(frame.getAttribute('sandbox')).resolves.toBe('allow-scripts allow-same-origin allow-presentation allow-popups');
    await expect(frame.getAttribute('allow')).resolves.toBe(
      'accelerometer; autoplay; clipboard-write; encrypted-media; gyroscope; picture-in-picture; web-share',
    );
    await expect(frame.getAttribute('src')).resolves.toBe('https://www.youtube.com/embed/dQw4w9WgXcQ');
    await expect(frame.getAttribute('width')).resolves.toBe('320');
  });

  it('shows a relative image once the untitled document is saved beside it, with the cursor elsewhere', async () => {
    const a = await openWith('![Bed layout](beds.png)\n\nText below.');
    await cursorToLine(a, 'Text below.');
    await a.page.keyboard.type('!');
    await expect(a.page.locator('img.cm-md-img').count()).resolves.toBe(0);
    await a.page.evaluate(() => window.__quilloraApp!.store.getState().markSaved('/notes/garden.md'));
    const image = a.page.locator('img.cm-md-img');
    await expect.poll(() => image.count()).toBe(1);
    await expect(image.getAttribute('src')).resolves.toBe(`quillora-file://localhost/${encodeURIComponent('/notes/beds.png')}`);
    await expect(image.getAttribute('alt')).resolves.toBe('Bed layout');
    // The page cannot load the host's file addresses.
    a.errors.splice(0);
  });

  it('clicking a task box changes the text', async () => {
    const a = await openWith(FIXTURE);
    await a.page.locator('.cm-md-task--cancelled').click();
    await expect.poll(() => storeText(a)).toContain('- [x] cancelled');
    await a.page.locator('.cm-md-task').nth(1).click();
    await expect.poll(() => storeText(a)).toContain('- [ ] done');
  });

  it('Ctrl-click on an anchor reference moves the cursor to its line and flashes it', async () => {
    const a = await openWith(FIXTURE, 3200);
    await a.page.locator('.cm-md-anchor-ref', { hasText: 'the intro' }).click({ modifiers: ['Control'] });
    await expect.poll(() => a.page.locator('.cm-md-anchor-flash').count()).toBe(1);
    await expect(a.page.locator('.cm-md-anchor-flash').textContent()).resolves.toContain('Heading two');
    await a.page.keyboard.type('X');
    await expect.poll(() => storeText(a)).toContain('\nX## Heading two ^intro');
    await expect.poll(() => a.page.locator('.cm-md-anchor-flash').count(), { timeout: 3000 }).toBe(0);
  });

  it.each([
    ['an anchor reference', '.cm-md-anchor-ref >> text=the intro', '.cm-anchor-tooltip', '## Heading two'],
    ['an unknown anchor reference', '.cm-md-anchor-ref >> text=missing', '.cm-anchor-tooltip-empty', 'No line is anchored as ^missing'],
    ['a footnote reference', '.cm-md-footnote-ref', '.cm-footnote-tooltip', 'The footnote text.'],
  ])('hovering %s shows the text it leads to', async (_, target, tooltip, text) => {
    const a = await openWith(FIXTURE, 3200);
    await a.page.locator(target).first().hover();
    await expect.poll(() => a.page.locator(tooltip).textContent(), { timeout: 3000 }).toBe(text);
  });

  it('Ctrl-click hands an address to the system; a right click on a file link asks for its menu, cursor kept', async () => {
    const a = await openWith(FIXTURE, 3200, { 'plugin:opener|open_url': { value: null }, show_file_context_menu: { value: null } });
    await a.page.evaluate((t) => window.__quilloraApp!.store.getState().loadFile('/notes/doc.md', t), FIXTURE);
    await a.page.locator('.cm-md-link', { hasText: 'file' }).waitFor();
    await a.page.locator('.cm-md-link', { hasText: /^link$/ }).click({ modifiers: ['Control'] });
    await a.page.locator('.cm-md-link', { hasText: 'file' }).click({ button: 'right' });
    const calls = (await a.standIn()).calls.filter((c) => c.cmd === 'plugin:opener|open_url' || c.cmd === 'show_file_context_menu');
    expect(calls).toEqual([
      { cmd: 'plugin:opener|open_url', args: { url: 'https://example.com' } },
      { cmd: 'show_file_context_menu', args: { path: '/notes/docs/My Notes.md' } },
    ]);
    await expect(a.page.locator('.cm-md-link', { hasText: 'file' }).count()).resolves.toBe(1);
  });

  it('Ctrl-click on a link to a heading slug moves the cursor to the heading', async () => {
    const a = await openWith(FIXTURE, 3200);
    await a.page.locator('.cm-md-mermaid svg').waitFor();
    await a.page.locator('.cm-md-link', { hasText: 'the top' }).click({ modifiers: ['Control'] });
    await a.page.keyboard.type('Y');
    await expect.poll(() => storeText(a)).toContain('\nY# Heading one');
  });

  it('writes typing to the store 200 ms after the last key, and keeps the cursor through an outside change', async () => {
    const a = await openWith('first\nsecond\nthird');
    await cursorToLine(a, 'second');
    await a.page.keyboard.type('!');
    await expect(storeText(a)).resolves.toBe('first\nsecond\nthird');
    await expect.poll(() => storeText(a)).toBe('first\nsecond!\nthird');
    await a.page.evaluate(() => window.__quilloraApp!.store.getState().setMarkdown('FIRST line\nsecond!\nthird'));
    await expect(a.page.locator('.cm-line').first().textContent()).resolves.toBe('FIRST line');
    await a.page.waitForTimeout(600); // the editor's undo joins edits closer than this
    await a.page.keyboard.type('?');
    await expect.poll(() => storeText(a)).toBe('FIRST line\nsecond!?\nthird');
    await a.page.keyboard.press('Control+z');
    await expect.poll(() => storeText(a)).toBe('FIRST line\nsecond!\nthird');
    await a.page.keyboard.press('Control+z');
    await expect.poll(() => storeText(a)).toBe('FIRST line\nsecond\nthird');
    await a.page.keyboard.press('Control+z');
    await expect(a.page.locator('.cm-line').first().textContent()).resolves.toBe('FIRST line');
  });

  it('closes brackets and quotes as they are typed, and Backspace removes an empty pair', async () => {
    const a = await openWith('x');
    await cursorToLine(a, 'x');
    await a.page.keyboard.type(' (a');
    await a.page.keyboard.press('End');
    await a.page.keyboard.type(' "');
    await expect.poll(() => storeText(a)).toBe('x (a) ""');
    await a.page.keyboard.press('Backspace');
    await expect.poll(() => storeText(a)).toBe('x (a) ');
  });

  it('closes a code block by a fence typed on the indented line that Enter opened', async () => {
    const a = await openWith('```js\nif (x) {\n    run();\n\nText after.\n');
    await cursorToLine(a, 'run();');
    await a.page.keyboard.press('Enter');
    await a.page.keyboard.type('}');
    await a.page.keyboard.press('Enter');
    await a.page.keyboard.type('```');
    await expect.poll(() => storeText(a)).toBe('```js\nif (x) {\n    run();\n    }\n```\n\nText after.\n');
    const after = a.page.locator('.cm-line', { hasText: 'Text after.' });
    await expect.poll(() => after.evaluate((line) => line.classList.contains('cm-md-codeblock'))).toBe(false);
    await expect(a.page.locator('.cm-line', { hasText: 'run();' }).evaluate((line) => line.classList.contains('cm-md-codeblock'))).resolves.toBe(true);
  });

  it('writes typing at once when the editor is left within 200 ms (switch to the map)', async () => {
    const a = await openWith('text');
    await a.page.locator('.cm-content').click();
    await a.page.keyboard.press('End');
    await a.page.keyboard.type('+');
    await a.page.evaluate(() => window.__quilloraApp!.store.getState().toggleMode());
    await expect(storeText(a)).resolves.toBe('text+');
    await expect(a.page.locator('.cm-content').count()).resolves.toBe(0);
  });

  it('renders a table far down a long document without a click', async () => {
    const a = await openWith(`${'filler line\n\n'.repeat(2500)}| h1 | h2 |\n|---|---|\n| x | y |\n`);
    await a.page.evaluate(() => {
      const scroller = document.querySelector('.cm-scroller')!;
      scroller.scrollTop = scroller.scrollHeight;
    });
    await expect.poll(() => a.page.locator('.cm-md-table-render').count(), { timeout: 10_000 }).toBe(1);
  });
});
