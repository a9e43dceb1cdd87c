// Print in the built interface: the printed article keeps nothing that runs
// script or leaves the page, and the print itself goes through the host,
// which the test stands in for by writing the page's PDF in print media.
import { execFileSync } from 'node:child_process';
import { writeFile } from 'node:fs/promises';
import { describe, expect, it } from 'vitest';
import type { App } from './harness';
import { useFileSession } from './fileSession';

const session = useFileSession({ checkErrors: false });

const HOSTILE = [
  '# Report',
  '<img src=x onerror="window.__pwned = 1">',
  '<script>window.__pwned = 2</script>',
  '[md link](javascript:window.__pwned=3)',
  '<a href="javascript:window.__pwned=4">raw link</a>',
  '<iframe srcdoc="<script>parent.__pwned = 5</script>"></iframe>',
  '<svg><script>window.__pwned = 6</script><circle r="2"></circle></svg>',
  '<style>body { display: none }</style>',
  '<form action="https://example.org"><input name="a"><button>go</button></form>',
  '<object data="x.svg"></object>',
  '<meta http-equiv="refresh" content="0;url=https://example.org">',
  '<p onclick="window.__pwned = 7">kept text</p>',
  '![local](img/a.png)',
  '![sized|120](img/b.png)',
  '- [x] done task',
  '```mermaid\nflowchart LR\n  A[Alpha label] --> B[Beta label]\n```',
].join('\n\n');

/** Opens `text` saved as plan.md, with print answered by `print` (the command is answered at once). */
async function openSaved(text: string, print: () => void = () => {}): Promise<App> {
  const files = session.files;
  const file = files.file('plan.md');
  await writeFile(file, text);
  const handle = files.handle.bind(files);
  files.handle = async (cmd, args) => {
    if (cmd !== 'plugin:webview|print') return handle(cmd, args);
    print();
    return null;
  };
  session.app = await session.harness.openApp({ files, forward: ['plugin:webview|print'], answers: { take_opened_file: { value: file } } });
  await session.app.page.waitForFunction(() => window.__quilloraApp?.store.getState().filePath !== null);
  await session.app.page.locator('.cm-content').waitFor();
  return session.app;
}

describe('the printed article', () => {
  it('keeps no hostile element, draws the diagram labels and gives images their addresses and sizes', async () => {
    const { page } = await openSaved(HOSTILE);
    const found = await page.evaluate(async () => {
      const { documentPrintArticle, renderMermaidSvg } = window.__quilloraApp!.print;
      // Diagram blocks drawn as the converter draws them: a block around the page's SVG.
      const inlineDiagrams = async (markdown: string): Promise<string> => {
        const fence = /```mermaid\n([\s\S]*?)```/.exec(markdown);
        if (!fence) return markdown;
        const svg = await renderMermaidSvg(fence[1]!);
        return markdown.replace(fence[0], `<div class="ql-mermaid-block">${svg.replace(/\n\s*\n/g, '\n')}</div>\n`);
      };
      const article = await documentPrintArticle(window.__quilloraApp!.store.getState().markdown, { inlineDiagrams });
      const root = document.createElement('div');
      root.id = 'print-root';
      document.body.append(root);
      root.append(article);
      // A handler left on an image would have run by the time its load ends.
      await Promise.all([...root.querySelectorAll('img')].map((image) => image.decode().catch(() => undefined)));
      const images = [...root.querySelectorAll('img')].map((image) => [image.getAttribute('src'), image.getAttribute('width')]);
      const hostile = 'script, iframe, object, embed, form, button, meta, [onerror], [onclick], [srcdoc], a[href^="javascript"]';
      return {
        pwned: (window as unknown as { __pwned?: unknown }).__pwned ?? null,
        hostile: [...root.querySelectorAll(hostile)].map((element) => element.outerHTML),
        stylesOutsideSvg: [...root.querySelectorAll('style')].filter((style) => !style.closest('svg')).length,
        stylesInSvg: root.querySelectorAll('svg style').length,
        labels: [...root.querySelectorAll('.ql-mermaid-block svg foreignObject')].map((element) => element.textContent!.trim()),
        text: root.textContent,
        taskBox: root.querySelectorAll('li > input[type=checkbox]').length,
        images,
      };
    });
    expect(found.pwned).toBeNull();
    expect(found.hostile).toEqual([]);
    expect(found.stylesOutsideSvg).toBe(0);
    expect(found.stylesInSvg).toBeGreaterThan(0);
    expect(found.labels).toEqual(expect.arrayContaining(['Alpha label', 'Beta label']));
    expect(found.text).toContain('kept text');
    expect(found.taskBox).toBe(1);
    const folder = session.files.root;
    expect(found.images).toEqual([
      [`quillora-file://localhost/${encodeURIComponent(`${folder}/x`)}`, null],
      [`quillora-file://localhost/${encodeURIComponent(`${folder}/img/a.png`)}`, null],
      [`quillora-file://localhost/${encodeURIComponent(`${folder}/img/b.png`)}`, '120'],
    ]);
  });
});

describe('print', () => {
  it('Ctrl+P prints the document alone in print media, ignores a request meanwhile and restores the page after "afterprint"', async () => {
    const requests: number[] = [];
    const text = '---\nsecret: propvalue\n---\n# Quarterly Report\n\nBody words.\n\n```csv\nregion,total\nNorth,4711\n```\n\n```mermaid\nflowchart LR\n  A[Alpha label] --> B\n```\n';
    const { page } = await openSaved(text, () => requests.push(Date.now()));
    const title = await page.title();
    // The status bar is on screen and stays off the paper.
    const status = await page.locator('.status-item').first().textContent();
    expect(status).toMatch(/\d/);
    await page.locator('.cm-content').click();
    await page.keyboard.press('Control+p');
    await expect.poll(() => requests.length).toBe(1);
    await expect.poll(() => page.evaluate(() => document.documentElement.classList.contains('printing'))).toBe(true);
    expect(await page.title()).toBe('Quarterly Report');

    // A request while the print runs returns at once and asks the host for nothing.
    const second = await page.evaluate(() =>
      Promise.race([
        window.__quilloraApp!.print.printDocument().then(() => 'dropped'),
        new Promise((resolve) => setTimeout(() => resolve('waiting'), 0)),
      ]),
    );
    expect(second).toBe('dropped');
    const pdf = session.files.file('out.pdf');
    await page.pdf({ path: pdf });
    expect(requests).toHaveLength(1);
    await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
    await expect.poll(() => page.evaluate(() => document.documentElement.classList.contains('printing'))).toBe(false);
    expect(await page.title()).toBe(title);

    const printed = execFileSync('pdftotext', [pdf, '-'], { encoding: 'utf8' });
    for (const shown of ['Quarterly Report', 'Body words.', '4711', 'Alpha label']) expect(printed).toContain(shown);
    for (const hidden of ['propvalue', 'PROPERTIES', status!]) expect(printed).not.toContain(hidden);

    // Right after it ends, the next request prints.
    await page.keyboard.press('Control+p');
    await expect.poll(() => requests.length).toBe(2);
    await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
    expect(session.app!.errors).toEqual([]);
  });

  it("keeps a drawing's style rules inside the printed article, and leaves nothing in the page after the print", async () => {
    const rules = '.cm-content { color: rgb(255, 0, 0) !important } .status-item { display: none !important } circle { fill: rgb(0, 0, 255) }';
    const text = `# Styled\n\n<svg width="20" height="20"><style>${rules}</style><circle cx="10" cy="10" r="8"></circle></svg>\n\nAfter.\n`;
    const requests: number[] = [];
    const { page } = await openSaved(text, () => requests.push(1));
    const looks = () =>
      page.evaluate(() => {
        const circle = document.querySelector('#print-root circle');
        return {
          editorText: getComputedStyle(document.querySelector('.cm-content')!).color,
          statusShown: getComputedStyle(document.querySelector('.status-item')!).display !== 'none',
          printedCircle: circle ? getComputedStyle(circle).fill : null,
          printRootChildren: document.getElementById('print-root')?.childElementCount ?? 0,
        };
      });
    const before = await looks();
    expect(before).toMatchObject({ statusShown: true, printedCircle: null });
    expect(before.editorText).not.toBe('rgb(255, 0, 0)');

    await page.locator('.cm-content').click();
    await page.keyboard.press('Control+p');
    await expect.poll(() => requests.length).toBe(1);
    // While printing, the drawing is styled and the window is not.
    expect(await looks()).toEqual({ ...before, printedCircle: 'rgb(0, 0, 255)', printRootChildren: 1 });

    await page.evaluate(() => window.dispatchEvent(new Event('afterprint')));
    await expect.poll(() => page.evaluate(() => document.documentElement.classList.contains('printing'))).toBe(false);
    expect(await looks()).toEqual(before);
    expect(await page.evaluate(() => [...document.querySelectorAll('style')].some((style) => style.textContent!.includes('rgb(0, 0, 255)')))).toBe(false);
    expect(session.app!.errors).toEqual([]);
  });
});
