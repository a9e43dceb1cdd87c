// Runs the built interface (dist/) in a headless Chromium against a stand-in host.
import { existsSync } from 'node:fs';
import { mkdir, mkdtemp, readFile, rm } from 'node:fs/promises';
import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium, type BrowserContext, type Page } from 'playwright-core';
import { build } from 'vite';
import type { CannedAnswer, StandIn } from '../../ui/host/standin';
import { fileHostCommands, type FileHost } from './fileHost';
import { createWindowBus, windowBusCommands } from './windowBus';

export const REPO_ROOT = fileURLToPath(new URL('../..', import.meta.url));
/** Where tests leave reports and screenshots. */
export const RESULTS_DIR = path.join(REPO_ROOT, 'build', 'test-results');

const DIST_DIR = path.join(REPO_ROOT, 'dist');
const STANDIN_ENTRY = fileURLToPath(new URL('./standin-entry.ts', import.meta.url));
const STANDIN_GLOBAL = 'QuilloraStandIn';
/** The page function through which forwarded commands reach Node. */
const FILE_HOST_BINDING = '__quilloraFileHost';
/** The page function through which the window and event commands reach the harness. */
const WINDOWS_BINDING = '__quilloraWindows';
const CHROMIUM = '/usr/bin/chromium';
const CHROMIUM_FLAGS = [
  '--headless',
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

const MIME_TYPES: Record<string, string> = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.svg': 'image/svg+xml',
  '.json': 'application/json; charset=utf-8',
  '.wasm': 'application/wasm',
  '.png': 'image/png',
  '.woff2': 'font/woff2',
};

export interface OpenAppOptions {
  /** Canned answers of the stand-in host, by command name. */
  answers?: Record<string, CannedAnswer>;
  /** The window label the stand-in reports. */
  label?: string;
  /** Answers the file-system and dialog commands on the real file system (canned answers win). */
  files?: FileHost;
  /** The page's query, such as "?open=…". */
  query?: string;
  /** Further commands the file host answers (such as print). */
  forward?: string[];
  /** The page's size as it loads (else the browser's default). */
  viewport?: { width: number; height: number };
  /** Empties the interface's local storage before the page loads. */
  emptyStorage?: boolean;
}

/** A focus request a page made: the window it named (its own when none) and the command. */
export interface FocusRequest {
  from: string;
  label: string;
  cmd: 'set_focus' | 'unminimize';
}

/** What the stand-in host in a page has seen so far. */
export type StandInRecord = Pick<StandIn, 'calls' | 'listens'>;

export interface App {
  page: Page;
  /** The window label the page's stand-in reports. */
  label: string;
  /** Uncaught errors and failed console messages of the page. */
  errors: string[];
  /** Sends a host event to the page. */
  emit(event: string, payload?: unknown): Promise<void>;
  /** The commands and listeners the page has used so far. */
  standIn(): Promise<StandInRecord>;
  close(): Promise<void>;
}

export interface Harness {
  baseUrl: string;
  /**
   * Opens the interface in a new page with a stand-in host installed before
   * any page script. The pages of one harness are the windows of one host:
   * a broadcast reaches every open page, stamped with the sender's label;
   * the window list gives the open labels; creating a window opens a page
   * with that label and address (the opener's answers and files), and a
   * taken label is refused.
   */
  openApp(options?: OpenAppOptions): Promise<App>;
  /** The page of the window with `label`, once a page created it (or it was opened). */
  window(label: string): Promise<App>;
  /** The labels of the open windows, in the order they opened. */
  labels(): string[];
  /** Every focus request of every page, in order. */
  readonly focusRequests: FocusRequest[];
  /** Closes the browser and the server and removes the browser profile. */
  close(): Promise<void>;
}

function serveDist(): Promise<Server> {
  const server = createServer((req, res) => {
    void (async () => {
      if (req.method !== 'GET' && req.method !== 'HEAD') {
        res.writeHead(405).end();
        return;
      }
      let pathname = decodeURIComponent(new URL(req.url ?? '/', 'http://localhost').pathname);
      if (pathname.endsWith('/')) pathname += 'index.html';
      const file = path.join(DIST_DIR, pathname);
      if (!file.startsWith(DIST_DIR + path.sep)) {
        res.writeHead(403).end();
        return;
      }
      try {
        const body = await readFile(file);
        res.writeHead(200, {
          'Content-Type': MIME_TYPES[path.extname(file)] ?? 'application/octet-stream',
          'Content-Length': body.length,
          'Cache-Control': 'no-store',
        });
        res.end(req.method === 'HEAD' ? undefined : body);
      } catch {
        res.writeHead(404, { 'Content-Type': 'text/plain; charset=utf-8' }).end('not found');
      }
    })();
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => resolve(server));
  });
}

/** Bundles a module of ours into one classic script that defines its exports as the global `name`. */
export async function bundleForPage(entry: string, name: string): Promise<string> {
  const result = await build({
    configFile: false,
    root: REPO_ROOT,
    publicDir: false,
    logLevel: 'warn',
    build: {
      write: false,
      minify: false,
      lib: { entry, name, formats: ['iife'] },
    },
  });
  const outputs = Array.isArray(result) ? result : [result];
  for (const out of outputs) {
    if (!('output' in out)) continue;
    const chunk = out.output.find((item) => item.type === 'chunk');
    if (chunk && chunk.type === 'chunk') return chunk.code;
  }
  throw new Error(`bundling ${entry} produced no script`);
}

/** Starts the server and the browser, and makes the results folder; call `close()` when done. */
export async function startHarness(): Promise<Harness> {
  if (!existsSync(path.join(DIST_DIR, 'index.html'))) {
    throw new Error(`${path.join(DIST_DIR, 'index.html')} is missing: run "npm run build" before the Chromium tests`);
  }
  await mkdir(RESULTS_DIR, { recursive: true });
  const standInScript = await bundleForPage(STANDIN_ENTRY, STANDIN_GLOBAL);
  const server = await serveDist();
  const baseUrl = `http://127.0.0.1:${(server.address() as AddressInfo).port}`;
  const profileDir = await mkdtemp(path.join(tmpdir(), 'quillora-chromium-'));
  let context: BrowserContext;
  try {
    context = await chromium.launchPersistentContext(profileDir, {
      executablePath: CHROMIUM,
      headless: true,
      args: CHROMIUM_FLAGS,
      viewport: { width: 960, height: 600 },
    });
  } catch (err) {
    server.close();
    await rm(profileDir, { recursive: true, force: true });
    throw err;
  }

  const bus = createWindowBus(openApp);

  async function openApp(options: OpenAppOptions = {}): Promise<App> {
    const { answers = {}, label = 'main', files, query = '', forward = [], viewport, emptyStorage = false } = options;
    const page = await context.newPage();
    const errors: string[] = [];
    page.on('pageerror', (err) => errors.push(err.message));
    page.on('console', (msg) => {
      if (msg.type() === 'error') errors.push(msg.text());
    });
    const forwarded = files ? [...fileHostCommands, ...forward].filter((cmd) => !(cmd in answers)) : [];
    if (files) await page.exposeBinding(FILE_HOST_BINDING, (_source, cmd: string, args: Record<string, unknown>) => files.handle(cmd, args));
    const windowCommands = windowBusCommands.filter((cmd) => !(cmd in answers));
    await page.exposeBinding(WINDOWS_BINDING, (_source, cmd: string, args: Record<string, unknown>) => bus.handle(label, options, cmd, args));
    await page.addInitScript({
      content: `${standInScript}\n${STANDIN_GLOBAL}.install(${JSON.stringify(answers)}, ${JSON.stringify(label)}, ${JSON.stringify(forwarded)}, ${JSON.stringify(FILE_HOST_BINDING)}, ${JSON.stringify(windowCommands)}, ${JSON.stringify(WINDOWS_BINDING)});`,
    });
    const app: App = {
      page,
      label,
      errors,
      emit: (event, payload) =>
        page.evaluate(([e, p]) => (window.__quilloraBridge as StandIn).emit(e as string, p), [event, payload]),
      standIn: () =>
        page.evaluate(() => {
          const { calls, listens } = window.__quilloraBridge as StandIn;
          return { calls, listens };
        }),
      close: () => page.close(),
    };
    bus.add(app);
    if (viewport) await page.setViewportSize(viewport);
    if (emptyStorage) {
      const cdp = await context.newCDPSession(page);
      await cdp.send('Storage.clearDataForOrigin', { origin: baseUrl, storageTypes: 'local_storage' });
      await cdp.detach();
    }
    await page.goto(`${baseUrl}/index.html${query}`);
    return app;
  }

  return {
    baseUrl,
    openApp,
    window: bus.window,
    labels: bus.labels,
    focusRequests: bus.focusRequests,
    async close() {
      await context.close().catch(() => {});
      await new Promise<void>((resolve) => server.close(() => resolve()));
      await rm(profileDir, { recursive: true, force: true });
    },
  };
}

/**
 * Opens the interface with cleared local storage, a viewport `height` pixels
 * tall, and `text` imported as the document shown in the editor.
 */
export async function openDocument(harness: Harness, text: string, height = 720, answers: Record<string, CannedAnswer> = {}): Promise<App> {
  const app = await harness.openApp({
    answers: { take_opened_file: { value: null }, ...answers },
    viewport: { width: 1000, height },
    emptyStorage: true,
  });
  await app.page.waitForFunction(() => window.__quilloraApp !== undefined);
  await app.page.evaluate((t) => window.__quilloraApp!.store.getState().importDoc(t), text);
  await app.page.locator('.cm-content').waitFor();
  return app;
}
