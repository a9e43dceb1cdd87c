// Self-update in the real program: a copy of the test build in a scratch
// folder checks a local https server (its CA made by openssl), downloads
// version 9.9.9, a signed script that leaves a marker, installs it over
// itself and restarts into it.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startUpdateServer, type UpdateServer } from '../../scripts/update-server.mjs';
import { version as currentVersion } from '../../config/app.json';
import { startApp, TEST_BINARY, type Session } from './webdriver';
import { waitFor } from './x11';

const scratch = mkdtempSync(path.join(tmpdir(), 'quillora-update-'));
const root = path.join(scratch, 'root');
let server: UpdateServer;
/** The same files behind a certificate of a CA the program does not trust. */
let foreign: UpdateServer;
let pubkey = '';
let packageSize = 0;

const sha256 = (file: string) => createHash('sha256').update(readFileSync(file)).digest('hex');

/** A copy of the test build in a folder of its own, as an installed program. */
function installedCopy(name: string): string {
  const folder = path.join(scratch, name);
  mkdirSync(folder);
  const exe = path.join(folder, 'quillora');
  copyFileSync(TEST_BINARY, exe);
  execFileSync('chmod', ['755', exe]);
  return exe;
}

function manifest(file: string, pkg: string, signature: string): void {
  writeFileSync(
    path.join(root, file),
    JSON.stringify({ version: '9.9.9', notes: 'Signed test release', platforms: { 'linux-x86_64': { url: server.url(pkg), signature } } }),
  );
}

beforeAll(async () => {
  mkdirSync(root);
  const keys = path.join(scratch, 'keys');
  mkdirSync(keys);
  execFileSync('minisign', ['-G', '-W', '-p', path.join(keys, 'k.pub'), '-s', path.join(keys, 'k.sec')]);
  pubkey = readFileSync(path.join(keys, 'k.pub')).toString('base64');
  // Version 9.9.9: a script that notes it ran, with its arguments.
  const pkg = path.join(root, 'quillora-9.9.9.gz');
  // The marker is written whole and then renamed, so the test never reads it half-written.
  writeFileSync(pkg, gzipSync('#!/bin/sh\necho "ran $*" > "$XDG_DATA_HOME/.update-ran" && mv "$XDG_DATA_HOME/.update-ran" "$XDG_DATA_HOME/update-ran"\n'));
  packageSize = readFileSync(pkg).length;
  execFileSync('minisign', ['-S', '-s', path.join(keys, 'k.sec'), '-m', pkg, '-x', `${pkg}.minisig`, '-t', 'quillora 9.9.9 linux-x86_64']);
  const signature = readFileSync(`${pkg}.minisig`).toString('base64');
  // The same signature over a package changed by one byte.
  const tampered = Buffer.from(readFileSync(pkg));
  tampered[tampered.length - 9]! ^= 1;
  writeFileSync(path.join(root, 'tampered.gz'), tampered);
  server = await startUpdateServer({ root, certs: path.join(scratch, 'certs') });
  foreign = await startUpdateServer({ root, certs: path.join(scratch, 'certs'), caName: 'untrusted' });
  manifest('latest.json', '/files/quillora-9.9.9.gz', signature);
  manifest('tampered.json', '/files/tampered.gz', signature);
  manifest('truncated.json', '/truncated/quillora-9.9.9.gz', signature);
});

afterAll(async () => {
  await server?.close();
  await foreign?.close();
  rmSync(scratch, { recursive: true, force: true });
});

async function start(exe: string, endpoint: string, extra: Record<string, string> = {}): Promise<Session> {
  return startApp({
    binary: exe,
    env: {
      QUILLORA_TEST_UPDATE_ENDPOINT: endpoint.startsWith('https:') ? endpoint : server.url(endpoint),
      QUILLORA_TEST_UPDATER_PUBKEY: pubkey,
      QUILLORA_TEST_UPDATE_CA: path.join(scratch, 'certs', 'ca.pem'),
      ...extra,
    },
  });
}

/** Help › Check for updates…, then the dialog's message once the check is done. */
async function checkFromMenu(app: Session): Promise<string> {
  await app.executeAsync(
    `const done = arguments[0];
     const wait = () => {
       const title = document.querySelector('.menubar-menu[data-menu="help"] > .menubar-menu-title');
       if (!title) return setTimeout(wait, 50);
       title.click();
       requestAnimationFrame(() => { document.querySelector('[data-id="update.check"]').click(); done(true); });
     };
     wait();`,
  );
  return dialogText(app, (text) => !text.msg.startsWith('Checking'));
}

async function dialogText(app: Session, ready: (t: { title: string; msg: string; detail: string }) => boolean) {
  let last = { title: '', msg: '', detail: '' };
  await waitFor(
    async () => {
      last = await app.executeAsync(
        `arguments[0]({ title: document.querySelector('.upd-title')?.textContent ?? '',
                        msg: document.querySelector('.upd-msg')?.textContent ?? '',
                        detail: document.querySelector('.upd-detail')?.textContent ?? '' })`,
      );
      return last.title !== '' && ready(last);
    },
    30_000,
    'the update dialog',
  );
  return last.msg;
}

const clickPrimary = (app: Session) =>
  app.executeAsync(`document.querySelector('.upd-btn-primary').click(); arguments[0](true)`);

describe('self-update from a signed package', () => {
  it('offers 9.9.9, downloads it with its progress summed, and restarts into it', async () => {
    const exe = installedCopy('good');
    const eventLog = path.join(scratch, 'events-good.jsonl');
    const app = await start(exe, '/files/latest.json', { QUILLORA_TEST_EVENT_LOG: eventLog });
    try {
      expect(await checkFromMenu(app)).toBe(`Quillora 9.9.9 is available. (current: ${currentVersion})`);
      await clickPrimary(app);
      await dialogText(app, (t) => t.title === 'Update ready');
      const progress = readFileSync(eventLog, 'utf8')
        .trim()
        .split('\n')
        .map((line) => JSON.parse(line) as { to: string; event: string; payload: { event: string; data: Record<string, number> } })
        .filter((e) => e.event.startsWith('updater://download/'));
      expect(progress.every((e) => e.to === 'main')).toBe(true);
      expect(progress[0]!.payload).toEqual({ event: 'Started', data: { contentLength: packageSize } });
      const sum = progress.slice(1).reduce((n, e) => n + e.payload.data.chunkLength!, 0);
      expect(sum).toBe(packageSize);
      await clickPrimary(app);
      const marker = path.join(app.dataHome, 'update-ran');
      await waitFor(() => existsSync(marker), 30_000, 'the new program to run');
      expect(readFileSync(marker, 'utf8')).toBe('ran --automation\n');
      expect(readdirSync(path.dirname(exe))).toEqual(['quillora']);
    } finally {
      await app.close();
    }
  });

  it('a window whose user keeps an unsaved document calls the restart off: the update stays ready', async () => {
    const exe = installedCopy('kept');
    const dialogs = path.join(scratch, 'dialogs-kept');
    mkdirSync(dialogs);
    // "Drop the unsaved document?" is answered "No".
    writeFileSync(path.join(dialogs, 'answers.json'), JSON.stringify(['No']));
    const app = await start(exe, '/files/latest.json', { QUILLORA_TEST_DIALOGS: dialogs });
    try {
      await app.executeAsync(`window.__quilloraApp.store.getState().setMarkdown('unsaved words\\n'); arguments[0](true)`);
      await checkFromMenu(app);
      await clickPrimary(app);
      await dialogText(app, (t) => t.title === 'Update ready');
      await clickPrimary(app);
      await waitFor(() => existsSync(path.join(dialogs, 'asked.jsonl')), 30_000, 'the question about the unsaved document');
      await waitFor(() => app.diagnostics().includes('restart cancelled'), 30_000, 'the restart to be called off');
      expect(await dialogText(app, (t) => t.title === 'Update ready')).toBe('9.9.9 downloaded — restart to install.');
      const state = await app.executeAsync<{ markdown: string; dirty: boolean }>(
        `const s = window.__quilloraApp.store.getState(); arguments[0]({ markdown: s.markdown, dirty: s.dirty })`,
      );
      expect(state).toEqual({ markdown: 'unsaved words\n', dirty: true });
      expect(existsSync(path.join(app.dataHome, 'update-ran'))).toBe(false);
    } finally {
      await app.close();
    }
  });

  it.each([
    ['a tampered package', '/files/tampered.json', 'signature'],
    ['a body cut short', '/files/truncated.json', 'bytes remaining'],
  ])('%s fails, named, and leaves the program as it was', async (_name, endpoint, reason) => {
    const exe = installedCopy(`bad-${reason.replace(/\W/g, '')}`);
    const before = sha256(exe);
    const app = await start(exe, endpoint);
    try {
      await checkFromMenu(app);
      await clickPrimary(app);
      await dialogText(app, (t) => t.title === 'Update failed');
      const detail = await app.executeAsync<string>(`arguments[0](document.querySelector('.upd-detail')?.textContent ?? '')`);
      expect(detail).toContain(reason);
      expect(sha256(exe)).toBe(before);
      expect(readdirSync(path.dirname(exe))).toEqual(['quillora']);
    } finally {
      await app.close();
    }
  });

  it('a certificate from an untrusted CA fails the check', async () => {
    const app = await start(installedCopy('untrusted'), foreign.url('/files/latest.json'));
    try {
      await checkFromMenu(app);
      await dialogText(app, (t) => t.title === 'Update failed');
      const detail = await app.executeAsync<string>(`arguments[0](document.querySelector('.upd-detail')?.textContent ?? '')`);
      expect(detail).toContain('certificate');
    } finally {
      await app.close();
    }
  });
});
