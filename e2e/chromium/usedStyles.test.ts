// Which style properties the map capture copies, read in a real browser: the
// ones the page's rules set, reached through descendant rules and
// pseudo-elements, and none the image cannot show.
import { fileURLToPath } from 'node:url';
import { beforeAll, describe, expect, it } from 'vitest';
import { bundleForPage, type App } from './harness';
import { usePageSession } from './fileSession';

const ENTRY = fileURLToPath(new URL('../../ui/mindmap/export/usedStyles.ts', import.meta.url));

const { harness } = usePageSession();
let app: App;
let script: string;

beforeAll(async () => {
  script = await bundleForPage(ENTRY, 'UsedStyles');
  app = await harness.openApp({ answers: { take_opened_file: { value: null } } });
});

/** The properties copied for `html` (the capture root is #root) under `css`; elements of class "skip" are left out. */
async function copied(css: string, html: string): Promise<string[]> {
  await app.page.setContent(`<!DOCTYPE html><html><head><style>${css}</style></head><body><div id="root">${html}</div></body></html>`);
  await app.page.addScriptTag({ content: script });
  return app.page.evaluate(() => {
    const { usedStyleProperties } = (window as unknown as { UsedStyles: typeof import('../../ui/mindmap/export/usedStyles') }).UsedStyles;
    return usedStyleProperties(document.getElementById('root')!, (element) => !element.classList.contains('skip'));
  });
}

describe('the properties a capture copies', () => {
  it.each([
    {
      name: 'set by a rule on one kind of element',
      css: '.node { background-color: rgb(1, 2, 3); border-radius: 4px }',
      html: '<div class="node">a</div><div class="node">b</div>',
      copied: ['background-color', 'border-top-left-radius'],
      left: ['color', 'font-weight'],
    },
    {
      name: 'reached through an ancestor’s class, on one element of its kind only',
      css: '.deep .label { font-weight: 700 }',
      html: '<div class="n deep"><span class="label">a</span></div><div class="n"><span class="label">b</span></div>',
      copied: ['font-weight'],
      left: ['font-style'],
    },
    {
      name: 'set on a ::before that shows',
      css: '.mark::before { content: "x"; text-decoration-line: underline } .quiet::after { letter-spacing: 3px }',
      html: '<span class="mark">a</span><span class="quiet">b</span>',
      copied: ['text-decoration-line'],
      left: ['letter-spacing'],
    },
    {
      name: 'only on elements the capture leaves out',
      css: '.skip { opacity: 0.5 } .skip b { font-style: italic }',
      html: '<div class="skip"><b>a</b></div><p>b</p>',
      copied: [],
      left: ['opacity', 'font-style'],
    },
    {
      name: 'that only the pointer or an animation shows, or a logical twin',
      css: '.n { cursor: pointer; user-select: none; transition: opacity 1s; width: 50px; margin-inline-start: 3px }',
      html: '<div class="n">a</div>',
      copied: ['width', 'margin-left'],
      left: ['cursor', 'user-select', 'transition-duration', 'inline-size', 'margin-inline-start'],
    },
    {
      name: 'colours that follow the text colour unless set apart from it',
      css: '.a { color: rgb(200, 0, 0); border: 1px solid } .b { text-decoration: underline rgb(0, 0, 200) }',
      html: '<div class="a">a</div><div class="b">b</div>',
      copied: ['color', 'border-top-width', 'border-top-style', 'text-decoration-color'],
      left: ['border-top-color', 'outline-color', 'caret-color'],
    },
  ])('copies a property $name', async (row) => {
    const names = await copied(row.css, row.html);
    for (const name of row.copied) expect(names).toContain(name);
    for (const name of row.left) expect(names).not.toContain(name);
    expect(names.some((name) => name.startsWith('--'))).toBe(false);
  });
});
