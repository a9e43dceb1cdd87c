// Editor themes in the real program: stylesheets read by WebKit's own CSS
// parser (never attached to the page, so nothing is fetched or styled), a
// token that names an address drawn as a colour only and never fetched, a
// preset exported through the host's save question and read back, and a
// window material that this system cannot draw leaving the window opaque.
import { mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync, existsSync } from 'node:fs';
import { createServer, type Server } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { RESULTS_DIR, startApp, type Session } from './webdriver';
import { depthOf, waitFor, windowsTitled, windowTitled } from './x11';

let work: string;
let dialogs: string;
let app: Session;

beforeAll(async () => {
  work = mkdtempSync(path.join(tmpdir(), 'quillora-themes-'));
  dialogs = path.join(work, 'dialogs');
  mkdirSync(dialogs);
  mkdirSync(RESULTS_DIR, { recursive: true });
  app = await startApp({ env: { QUILLORA_TEST_DIALOGS: dialogs } });
  await waitFor(() => app.executeAsync<boolean>('arguments[0](window.__quilloraApp !== undefined)'), 15_000, 'the interface');
});

afterAll(async () => {
  await app?.close();
  rmSync(work, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
});

type Imported = { name: string; source: string; tokens: Record<string, string>; dark: Record<string, string> } | { error: string };

/** `importThemeFile` of the page on a stylesheet. */
const importSheet = (text: string, fileName = 'sheet.css') =>
  app.executeAsync<Imported>(
    `const [name, text, done] = arguments;
     try { done(window.__quilloraApp.themes.importThemeFile(name, text)); } catch (e) { done({ error: e.reason ?? String(e) }); }`,
    [fileName, text],
  );

const DEFAULT_BG = '#ffffff';

describe('stylesheets read by WebKit', () => {
  it.each([
    ['root variables: a Typora theme', ':root { --bg-color: #fdf6e3; --text-color: #333333; }', { source: 'typora', tokens: { bg: '#fdf6e3', text: '#333333' } }],
    [
      'a dark block only: the light defaults and the block as dark',
      '.theme-dark { --background-primary: #202124; --text-normal: #e0e0e0; }',
      { source: 'obsidian', tokens: { bg: DEFAULT_BG, text: '#2a2a2e' }, dark: { bg: '#202124', text: '#e0e0e0' } },
    ],
    ['a background alone is no theme', ':root { --bg-color: #fdf6e3; }', { error: 'UNRECOGNIZED' }],
    [
      'rules inside @media and @supports count',
      '@media screen { #write { background-color: #fdf6e3; } } @supports (color: red) { #write { color: #333333; } }',
      { source: 'typora', tokens: { bg: 'rgb(253, 246, 227)', text: 'rgb(51, 51, 51)' } },
    ],
    [
      '@font-face and @keyframes are passed over, and the rules after them read',
      '@font-face { font-family: X; src: local(X); } @keyframes k { from { color: #654321; } } #write { background-color: #fdf6e3; color: #333333; }',
      { source: 'typora', tokens: { bg: 'rgb(253, 246, 227)', text: 'rgb(51, 51, 51)' } },
    ],
    [
      'a background shorthand of one colour gives that colour',
      '#write { background: #fdf6e3; } #write { color: #333333; }',
      { source: 'typora', tokens: { bg: 'rgb(253, 246, 227)' } },
    ],
    [
      'a background shorthand of an image gives the next source',
      '#write { background: url(paper.png); color: #333333; } body { background-color: #eee8d5; }',
      { source: 'typora', tokens: { bg: 'rgb(238, 232, 213)', text: 'rgb(51, 51, 51)' } },
    ],
    [
      'a colour-function fallback is kept whole',
      ':root { --bg-color: var(--paper, rgb(1, 2, 3)); --text-color: #333333; }',
      { source: 'typora', tokens: { bg: 'rgb(1, 2, 3)' } },
    ],
  ])('%s', async (_name, sheet, expected) => {
    expect(await importSheet(sheet)).toMatchObject(expected);
  });

  describe('with a loopback server', () => {
    let server: Server;
    let port = 0;
    const requests: string[] = [];

    beforeAll(async () => {
      server = createServer((req, res) => {
        requests.push(req.url ?? '');
        res.writeHead(200, { 'content-type': 'text/css' }).end('body { background-color: rgb(255, 0, 0); }');
      });
      await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
      port = (server.address() as { port: number }).port;
    });
    afterAll(() => new Promise<void>((resolve) => server.close(() => resolve())));

    it("an @import is never fetched and the sheet never styles the page", async () => {
      const sheet = `@import url(http://127.0.0.1:${port}/imported.css); :root { --bg-color: #fdf6e3; --text-color: #333333; } body { background-color: rgb(0, 255, 0) !important; }`;
      const before = await app.executeAsync<string>('arguments[0](getComputedStyle(document.body).backgroundColor)');
      expect(await importSheet(sheet)).toMatchObject({ source: 'typora', tokens: { bg: '#fdf6e3' } });
      // A request of the page's own after the import: a fetch of the @import would have been sent before it.
      await app.executeAsync(`const [url, done] = arguments; fetch(url, { mode: 'no-cors' }).then(() => done(), () => done());`, [
        `http://127.0.0.1:${port}/after`,
      ]);
      expect(requests).toEqual(['/after']);
      await expect(app.executeAsync<string>('arguments[0](getComputedStyle(document.body).backgroundColor)')).resolves.toBe(before);
    });

    it('a background token holding an address is drawn as the default colour and never fetched', async () => {
      const sheet = `:root { --bg-color: url(http://127.0.0.1:${port}/bg.png); --text-color: #333333; --md-char-color: #777777; }`;
      const imported = await importSheet(sheet);
      expect(imported).toMatchObject({ source: 'typora', tokens: { bg: expect.stringMatching(/^url\(http/) } });
      await waitFor(() => app.executeAsync<boolean>(`arguments[0](document.querySelector('.editor-host') !== null)`), 15_000, 'the editor');
      const drawn = await app.executeAsync<{ image: string; color: string }>(
        `const [tokens, done] = arguments;
         window.__quilloraApp.store.getState().addEditorThemePreset({ id: 'fetching', name: 'Fetching', tokens, dark: tokens });
         // Two frames: the theme is drawn, and any image it names has been asked for.
         requestAnimationFrame(() => requestAnimationFrame(() => {
           const style = getComputedStyle(document.querySelector('.editor-host'));
           done({ image: style.backgroundImage, color: style.backgroundColor });
         }));`,
        [(imported as { tokens: Record<string, string> }).tokens],
      );
      expect(drawn).toEqual({ image: 'none', color: 'rgb(255, 255, 255)' });
      await app.executeAsync(`const [url, done] = arguments; fetch(url, { mode: 'no-cors' }).then(() => done(), () => done());`, [
        `http://127.0.0.1:${port}/probe`,
      ]);
      expect(requests.filter((url) => url !== '/after')).toEqual(['/probe']);
    });
  });
});

describe('exporting a preset', () => {
  it('"My/theme" is saved as My_theme.qltheme.json where the user said, and imports back equal', async () => {
    const target = path.join(work, 'exported', 'My_theme.qltheme.json');
    mkdirSync(path.dirname(target));
    writeFileSync(path.join(dialogs, 'answers.json'), JSON.stringify([target]));
    const preset = await app.executeAsync<{ tokens: Record<string, string>; dark: Record<string, string> }>(
      `const done = arguments[0];
       const s = window.__quilloraApp.store.getState();
       const imported = window.__quilloraApp.themes.importThemeFile('x.css', ':root { --bg-color: #fdf6e3; --text-color: #333333; }');
       s.addEditorThemePreset({ id: 'exported', name: 'My/theme', tokens: imported.tokens, dark: { ...imported.tokens, bg: '#002b36' } });
       done(window.__quilloraApp.store.getState().editorThemePresets.find((p) => p.id === 'exported'));`,
    );
    await app.executeAsync(
      `const done = arguments[0];
       document.querySelector('.menubar-menu[data-menu="theme"] > .menubar-menu-title').click();
       document.querySelector('.menubar-item[data-id="theme.manage"]').click();
       done();`,
    );
    await waitFor(() => app.executeAsync<boolean>(`arguments[0](document.querySelector('.theme-item[data-theme-id="exported"]') !== null)`), 15_000, 'the Themes section');
    await app.executeAsync(`document.querySelector('.theme-item[data-theme-id="exported"] [data-action="export"]').click(); arguments[0]();`);
    await waitFor(async () => existsSync(target) && readFileSync(target, 'utf8').endsWith('}'), 15_000, 'the exported file');
    const asked = readFileSync(path.join(dialogs, 'asked.jsonl'), 'utf8').trim().split('\n').map((line) => JSON.parse(line));
    expect(JSON.stringify(asked.at(-1))).toContain('My_theme.qltheme.json');
    const text = readFileSync(target, 'utf8');
    const back = await app.executeAsync<Imported>(
      `const [text, done] = arguments; done(window.__quilloraApp.themes.importThemeFile('My_theme.qltheme.json', text));`,
      [text],
    );
    expect(back).toEqual({ name: 'My/theme', tokens: preset.tokens, dark: preset.dark, source: 'quillora' });
    const png = await app.get<string>('/screenshot');
    writeFileSync(path.join(RESULTS_DIR, 'app-theme-manager.png'), Buffer.from(png, 'base64'));
  });
});

describe('a window material this system cannot draw', () => {
  it('"blur" stored and chosen: a see-through window whose page stays opaque', async () => {
    const home = mkdtempSync(path.join(work, 'data-'));
    mkdirSync(path.join(home, 'com.vardin.quillora'));
    writeFileSync(path.join(home, 'com.vardin.quillora', 'window-material'), 'blur\n');
    // The program of the other tests keeps its window: it is told apart by its title.
    expect(await app.invoke('plugin:window|set_title', { value: 'Quillora themes' })).toEqual({ ok: true, value: null });
    await waitFor(async () => windowsTitled('Quillora').length === 0, 5000, 'the other window renamed');
    const blurred = await startApp({ dataHome: home });
    try {
      await waitFor(() => blurred.executeAsync<boolean>('arguments[0](window.__quilloraApp !== undefined)'), 15_000, 'the interface');
      expect(depthOf(windowTitled('Quillora'))).toBe(32);
      // The material is set on the root while the effect is asked for, and taken away when the host refuses it.
      const seen = await blurred.executeAsync<string[]>(
        `const done = arguments[0];
         const seen = [];
         new MutationObserver(() => seen.push(String(document.documentElement.getAttribute('data-acrylic')))).observe(document.documentElement, { attributes: true, attributeFilter: ['data-acrylic'] });
         window.__quilloraApp.store.getState().setWindowMaterial('blur');
         const wait = () => seen.at(-1) === 'null' ? done(seen) : setTimeout(wait, 20);
         wait();`,
      );
      expect(seen).toEqual(['blur', 'null']);
      await expect(blurred.executeAsync('arguments[0](window.__quilloraApp.store.getState().windowMaterial)')).resolves.toBe('blur');
      await expect(blurred.executeAsync('arguments[0](getComputedStyle(document.body).backgroundColor)')).resolves.toBe('rgb(246, 246, 247)');
      const png = await blurred.get<string>('/screenshot');
      writeFileSync(path.join(RESULTS_DIR, 'app-material-blur-opaque.png'), Buffer.from(png, 'base64'));
    } finally {
      await blurred.close();
    }
  });
});
