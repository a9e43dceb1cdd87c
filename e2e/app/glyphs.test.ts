// Every symbol and non-Latin text the interface shows is drawn from a font
// that has it, not as the empty box of a missing glyph. WebKitGTK's
// `document.fonts.check` answers true for glyphs no font has, so the page
// draws each character on a canvas and compares its pixels with those of a
// private-use code point that no installed font covers.
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { builtinRows } from '../../ui/i18n/tables';
import { REPO_ROOT, type Session } from './webdriver';
import { waitFor } from './x11';
import { clickIn, existsIn, startAppWithMenuBar } from './menuBarPage';

/** A code point no font has: it is drawn as the missing-glyph box. */
const NO_GLYPH = '\uE000';

/** Characters to check and the font they are shown in. */
interface Sample {
  what: string;
  text: string;
  /** A CSS font-family list; the page's own when absent. */
  family?: string;
}

let app: Session;

beforeAll(async () => {
  app = await startAppWithMenuBar();
});

afterAll(async () => {
  await app?.close();
});

const click = (selector: string) => clickIn(app, selector);
const exists = (selector: string) => existsIn(app, selector);

/** Chooses a menu item of the menu bar. */
async function chooseMenuItem(menu: string, id: string): Promise<void> {
  await click(`.menubar-menu[data-menu="${menu}"] > .menubar-menu-title`);
  await click(`.menubar-item[data-id="${id}"]`);
}

/** The text of each element matching `selector` in the page, with the font it is drawn in. */
function shownSamples(selector: string): Promise<Sample[]> {
  return app.executeAsync<Sample[]>(
    `const [selector, done] = arguments;
     done(Array.from(document.querySelectorAll(selector), (element) => {
       const inner = element.querySelector('*') ?? element;
       const what = element.getAttribute('aria-label') ?? element.closest('[data-section]')?.getAttribute('data-section') ?? element.className;
       return { what, text: element.textContent, family: getComputedStyle(inner).fontFamily };
     }));`,
    [selector],
  );
}

/** The first match of `pattern` in a file of the interface's source, with JavaScript escapes read. */
function sourceText(file: string, pattern: RegExp): string {
  const found = pattern.exec(readFileSync(path.join(REPO_ROOT, 'ui', file), 'utf8'));
  if (!found) throw new Error(`${pattern} not found in ui/${file}`);
  return JSON.parse(`"${found[1]!.replace(/"/g, '\\"')}"`) as string;
}

/** The interface's text under `key` in the built-in table of `language`. */
function tableText(language: string, key: string): string {
  const row = builtinRows.get(language)?.find(([k]) => k === key);
  if (!row) throw new Error(`no ${language} text for ${key}`);
  return row[1];
}

/**
 * The characters of `samples` that the page draws exactly as it draws a
 * code point no font has, each as "what: U+XXXX c". ASCII and white space
 * are left out: every font has them.
 */
function missingGlyphs(samples: Sample[]): Promise<string[]> {
  return app.executeAsync<string[]>(
    `const [samples, reference, done] = arguments;
     const size = 40;
     const canvas = document.createElement('canvas');
     canvas.width = 3 * size;
     canvas.height = 2 * size;
     const ctx = canvas.getContext('2d', { willReadFrequently: true });
     const pageFamily = getComputedStyle(document.body).fontFamily;
     const draw = (text, family) => {
       ctx.clearRect(0, 0, canvas.width, canvas.height);
       ctx.font = size + 'px ' + family;
       ctx.textBaseline = 'middle';
       ctx.fillStyle = '#000';
       ctx.fillText(text, size / 2, size);
       return { width: ctx.measureText(text).width, pixels: ctx.getImageData(0, 0, canvas.width, canvas.height).data };
     };
     const same = (a, b) => a.width === b.width && a.pixels.every((value, k) => value === b.pixels[k]);
     const boxes = new Map();
     const missing = [];
     for (const sample of samples) {
       const family = sample.family || pageFamily;
       if (!boxes.has(family)) boxes.set(family, draw(reference, family));
       for (const char of new Set(Array.from(sample.text))) {
         if (/[\\x00-\\x7f]/.test(char) || /\\s/.test(char)) continue;
         if (same(draw(char, family), boxes.get(family))) {
           missing.push(sample.what + ': U+' + char.codePointAt(0).toString(16).toUpperCase().padStart(4, '0') + ' ' + char);
         }
       }
     }
     done(missing);`,
    [samples, NO_GLYPH],
  );
}

describe('glyphs of the interface in the program', () => {
  it('no installed font has the reference code point', () => {
    const families = execFileSync('fc-list', [`:charset=${NO_GLYPH.codePointAt(0)!.toString(16)}`, 'family'], { encoding: 'utf8' });
    expect(families.trim()).toBe('');
  });

  it('the settings dialog draws its section icons', async () => {
    await chooseMenuItem('file', 'file.settings');
    await waitFor(() => exists('.settings-nav-icon'), 15_000, 'the settings sections');
    const icons = await shownSamples('.settings-nav-icon');
    expect(icons.length).toBeGreaterThan(0);
    await expect(missingGlyphs(icons)).resolves.toEqual([]);
    await app.executeAsync(`document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', bubbles: true })); arguments[0]();`);
    await waitFor(async () => !(await exists('.settings-nav-icon')), 15_000, 'the settings dialog closed');
  });

  it('the docs toolbar draws its tool icons', async () => {
    await chooseMenuItem('view', 'view.docs');
    await waitFor(() => exists('.docs-toolbar .docs-tool'), 15_000, 'the docs toolbar');
    const tools = await shownSamples('.docs-toolbar .docs-tool');
    expect(tools.map((tool) => tool.text)).toEqual(expect.arrayContaining(['가', '🔗', '🖼']));
    await expect(missingGlyphs(tools)).resolves.toEqual([]);
  });

  it.each<[string, () => Sample[]]>([
    ['the diagram placeholder', () => [{ what: 'diagram placeholder', text: sourceText('editor/diagramService.ts', /element\.textContent = '([^']+)';/) }]],
    ['the drop guide', () => [{ what: 'drop guide', text: sourceText('mindmap/canvas/MindNodeView.tsx', /className="rf-drop-guide-icon">\{'([^']+)'\}/) }]],
    ['Korean, Japanese and Chinese texts', () => ['ko', 'ja', 'zh'].map((language) => ({ what: language, text: tableText(language, 'fx.effect.desc') }))],
  ])('%s', async (_name, samples) => {
    await expect(missingGlyphs(samples())).resolves.toEqual([]);
  });
});
