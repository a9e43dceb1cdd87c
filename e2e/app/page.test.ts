// What a window's page may do beyond commands: where it may go, what it may
// open, which local files it may show, printing; and what a foreign frame
// inside it gets.
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startApp, TEST_PAGE_URL, type Session } from './webdriver';
import { waitFor } from './x11';

let app: Session;
let work: string;
let openerLog: string;
let printTo: string;
let dialogs: string;

// A 1×1 PNG.
const PIXEL = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==', 'base64');

function openerLines(): unknown[] {
  if (!existsSync(openerLog)) return [];
  return readFileSync(openerLog, 'utf8').split('\n').filter(Boolean).map((l) => JSON.parse(l));
}

const sleep = (ms: number) => new Promise((r) => setTimeout(r, ms));

beforeAll(async () => {
  work = mkdtempSync(path.join(tmpdir(), 'quillora-page-'));
  openerLog = path.join(work, 'opener.jsonl');
  printTo = path.join(work, 'print.pdf');
  dialogs = path.join(work, 'dialogs');
  mkdirSync(dialogs);
  app = await startApp({
    testPage: true,
    env: { QUILLORA_TEST_OPENER_LOG: openerLog, QUILLORA_TEST_PRINT_TO: printTo, QUILLORA_TEST_DIALOGS: dialogs },
  });
});

afterAll(async () => {
  await app?.close();
  rmSync(work, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
});

describe('navigation', () => {
  it('window.open hands out addresses the opener admits and opens nothing else', async () => {
    // Opened from a real click, as the popup rules of the web view want.
    await app.executeAsync(
      `const done = arguments[0];
       const button = document.createElement('button');
       button.id = 'open-links';
       button.style.cssText = 'position:fixed;left:0;top:0;width:120px;height:40px;z-index:10';
       button.onclick = () => {
         window.open('ftp://x/');
         window.open('file:///etc/passwd');
         window.open('https://example.com/from-window-open');
       };
       document.body.appendChild(button);
       done();`,
    );
    const element = await app.post<Record<string, string>>('/element', { using: 'css selector', value: '#open-links' });
    await app.post(`/element/${Object.values(element)[0]}/click`, {});
    await waitFor(() => openerLines().length > 0, 5000, 'the opener');
    await sleep(300);
    expect(openerLines()).toEqual([{ uri: 'https://example.com/from-window-open' }]);
    expect(app.diagnostics()).toContain("not opening ftp://x/: its address is outside the opener's scope");
    expect(app.diagnostics()).toContain("not opening file:///etc/passwd: its address is outside the opener's scope");
    expect(await app.invoke('plugin:window|get_all_windows')).toEqual({ ok: true, value: ['main'] });
  });

  it('a followed link leaves for the system and the window stays on its page', async () => {
    await app.executeAsync(
      `const done = arguments[0];
       for (const href of ['mailto:someone@example.com', 'javascript:void(0)', 'smb://host/share']) {
         const a = document.createElement('a');
         a.href = href;
         document.body.appendChild(a);
         a.click();
       }
       done();`,
    );
    await waitFor(() => openerLines().length > 1, 5000, 'the opener');
    await sleep(300);
    expect(openerLines().slice(1)).toEqual([{ uri: 'mailto:someone@example.com' }]);
    expect(await app.get<string>('/url')).toBe(TEST_PAGE_URL);
  });

  it('the page cannot navigate its window away', async () => {
    await app.executeAsync(`const done = arguments[0]; location.href = 'https://example.com/away'; setTimeout(done, 1500);`);
    expect(await app.get<string>('/url')).toBe(TEST_PAGE_URL);
    expect(await app.invoke('list_system_fonts')).toEqual({ ok: true, value: [] });
  });
});

describe('local files beside a document', () => {
  it('show images to our page, and never pages or scripts', async () => {
    const folder = path.join(work, 'My Pics');
    mkdirSync(folder);
    writeFileSync(path.join(folder, 'dot #1.png'), PIXEL);
    writeFileSync(path.join(folder, 'evil.html'), '<script>parent.postMessage("ran", "*")</script>');
    const url = (p: string) => `quillora-file://localhost/${encodeURIComponent(p)}`;
    const result = await app.executeAsync<{ image: string; missing: string; page: string }>(
      `const [imageUrl, missingUrl, pageUrl, done] = arguments;
       const load = (src) => new Promise((resolve) => {
         const img = new Image();
         img.onload = () => resolve(img.naturalWidth + 'x' + img.naturalHeight);
         img.onerror = () => resolve('error');
         img.src = src;
       });
       const page = new Promise((resolve) => {
         window.addEventListener('message', (e) => { if (e.data === 'ran') resolve('script ran'); });
         const frame = document.createElement('iframe');
         frame.src = pageUrl;
         document.body.appendChild(frame);
         setTimeout(() => resolve('nothing ran'), 1000);
       });
       Promise.all([load(imageUrl), load(missingUrl), page]).then(([image, missing, page]) => done({ image, missing, page }));`,
      [url(path.join(folder, 'dot #1.png')), url(path.join(folder, 'none.png')), url(path.join(folder, 'evil.html'))],
    );
    expect(result).toEqual({ image: '1x1', missing: 'error', page: 'nothing ran' });
  });
});

/** Adds a button to the page that runs `onclick`, and clicks it as a user would. */
async function clickButton(onclick: string): Promise<void> {
  await app.executeAsync(
    `const [code, done] = arguments;
     document.getElementById('test-button')?.remove();
     const button = document.createElement('button');
     button.id = 'test-button';
     button.style.cssText = 'position:fixed;left:0;top:0;width:120px;height:40px;z-index:10';
     button.onclick = new Function(code);
     document.body.appendChild(button);
     done();`,
    [onclick],
  );
  const element = await app.post<Record<string, string>>('/element', { using: 'css selector', value: '#test-button' });
  await app.post(`/element/${Object.values(element)[0]}/click`, {});
}

describe('the clipboard', () => {
  it('is our page\'s on a user\'s action, and out of a foreign frame\'s reach', async () => {
    await clickButton(
      `window.__clip = navigator.clipboard.writeText('copied by the page')
         .then(() => navigator.clipboard.readText()).catch((e) => 'refused: ' + e.name);`,
    );
    expect(await app.executeAsync(`window.__clip.then(arguments[0]);`)).toBe('copied by the page');
    const report = await app.executeAsync<Record<string, unknown>>(
      `const done = arguments[0];
       window.addEventListener('message', (e) => { if (e.data && e.data.clipboard) done(e.data.clipboard); });
       const frame = document.createElement('iframe');
       frame.src = 'quillora-test://localhost/clipboard.html';
       document.body.appendChild(frame);`,
    );
    expect(report).toEqual({ execPaste: false, pasted: '', readText: 'refused' });
  });
});

describe('downloads', () => {
  it('go where the save dialog says, and nowhere when it is cancelled', async () => {
    const target = path.join(work, 'exported.html');
    writeFileSync(path.join(dialogs, 'answers.json'), JSON.stringify([target, null]));
    const download = (name: string, text: string) =>
      clickButton(
        `const a = document.createElement('a');
         a.href = URL.createObjectURL(new Blob([${JSON.stringify(text)}], { type: 'text/html' }));
         a.download = ${JSON.stringify(name)};
         document.body.appendChild(a);
         a.click();`,
      );
    await download('suggested.html', '<h1>exported</h1>');
    await waitFor(() => existsSync(target) && readFileSync(target, 'utf8') === '<h1>exported</h1>', 5000, 'the download');
    await download('cancelled.html', 'nothing');
    await waitFor(() => readFileSync(path.join(dialogs, 'asked.jsonl'), 'utf8').split('\n').filter(Boolean).length === 2, 5000, 'the second question');
    await sleep(500);
    const asked = readFileSync(path.join(dialogs, 'asked.jsonl'), 'utf8').split('\n').filter(Boolean).map((l) => JSON.parse(l));
    expect(asked).toEqual([
      { kind: 'save', question: { defaultPath: 'suggested.html' } },
      { kind: 'save', question: { defaultPath: 'cancelled.html' } },
    ]);
    expect(existsSync(path.join(work, 'cancelled.html'))).toBe(false);
  });
});

describe('a frame of another origin', () => {
  it('cannot read a file by ticket even with the address, which stays the page\'s', async () => {
    const file = path.join(work, 'private.md');
    writeFileSync(file, 'private text');
    const report = await app.executeAsync<Record<string, unknown>>(
      `const [file, done] = arguments;
       (async () => {
         const ticket = await window.__quilloraBridge.invoke('plugin:fs|read_file', { path: file, options: { url: true } });
         const url = ticket.value.url;
         const fetched = await new Promise((resolve) => {
           window.addEventListener('message', (e) => { if (e.data && e.data.fetched) resolve(e.data.fetched); });
           const frame = document.createElement('iframe');
           frame.src = 'quillora-test://localhost/fetch.html?' + encodeURIComponent(url);
           document.body.appendChild(frame);
         });
         const own = await fetch(url);
         return { frame: fetched, page: { status: own.status, text: await own.text() } };
       })().then(done, (e) => done({ error: String(e) }));`,
      [file],
    );
    expect(report).toEqual({ frame: { failed: 'TypeError' }, page: { status: 200, text: 'private text' } });
  });


  it('gets no answer from any plugin command and changes nothing', async () => {
    const target = path.join(work, 'from-frame.md');
    const args = JSON.stringify({ path: target, contents: 'x' });
    const report = await app.executeAsync<{ answers: { label: string; outcome: string }[] }>(
      `const [src, done] = arguments;
       window.addEventListener('message', (e) => { if (e.data && e.data.probe) done(e.data.probe); });
       const frame = document.createElement('iframe');
       frame.src = src;
       document.body.appendChild(frame);`,
      [`quillora-test://localhost/probe.html?cmd=${encodeURIComponent('plugin:fs|write_text_file')}&args=${encodeURIComponent(args)}`],
    );
    const outcomes = Object.fromEntries(report.answers.map((a) => [a.label, a.outcome]));
    expect(outcomes).toEqual({ 'no token': 'timeout', 'guessed token': 'timeout', 'parent bridge': 'rejected' });
    expect(existsSync(target)).toBe(false);
  });
});

describe('printing', () => {
  it('prints the page and tells it when printing has ended', async () => {
    const events = await app.executeAsync<string[]>(
      `const done = arguments[0];
       const seen = [];
       window.addEventListener('beforeprint', () => seen.push('beforeprint'));
       window.addEventListener('afterprint', () => { seen.push('afterprint'); setTimeout(() => done(seen), 1500); });
       window.__quilloraBridge.invoke('plugin:webview|print', {}).then((e) => seen.push(e.ok ? 'answered' : e.error));`,
    );
    expect(events).toEqual(['answered', 'beforeprint', 'afterprint']);
    await waitFor(() => existsSync(printTo) && readFileSync(printTo).subarray(0, 5).toString() === '%PDF-', 10000, 'the PDF');
  });
});
