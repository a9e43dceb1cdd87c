// Starts the real program under WebKitWebDriver and drives its main window.
import { spawn, type ChildProcess } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import { request as httpRequest } from 'node:http';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const REPO_ROOT = fileURLToPath(new URL('../..', import.meta.url));
export const RESULTS_DIR = path.join(REPO_ROOT, 'build', 'test-results');
/** The test build of the program: the shipped one plus a foreign test origin and test hooks. */
export const TEST_BINARY =
  process.env.QUILLORA_TEST_BINARY ?? path.join(REPO_ROOT, 'build', 'native', 'host', 'gtk', 'quillora-test');
/** Asks a window to close as a window manager's close button does. */
export const CLOSE_REQUEST_TOOL = path.join(path.dirname(TEST_BINARY), 'x11-close-request');
/** A window to drag files from, as from a file manager. */
export const DRAG_SOURCE_TOOL = path.join(path.dirname(TEST_BINARY), 'x11-drag-source');
const DRIVER = '/usr/bin/WebKitWebDriver';

/** The answer envelope the bridge gives our own page. */
export type Envelope = { ok: true; value: unknown } | { ok: false; error: string };

export interface Session {
  /** The data folder the program runs with (its preference files live below). */
  dataHome: string;
  /** The environment of the program: a later launch with it reaches this one. */
  env: NodeJS.ProcessEnv;
  /** What the program wrote to standard error so far. */
  diagnostics(): string;
  /** The preference folder of the program. */
  prefDir: string;
  /** Runs an async script in the main window; `done` is its last argument. */
  executeAsync<T>(script: string, args?: unknown[]): Promise<T>;
  /** Calls a host command through the page's bridge. */
  invoke(cmd: string, args?: Record<string, unknown>): Promise<Envelope>;
  get<T>(endpoint: string): Promise<T>;
  post<T>(endpoint: string, body: unknown): Promise<T>;
  close(): Promise<void>;
}

async function freePort(): Promise<number> {
  return new Promise((resolve, reject) => {
    const srv = createServer();
    srv.listen(0, '127.0.0.1', () => {
      const { port } = srv.address() as { port: number };
      srv.close(() => resolve(port));
    });
    srv.on('error', reject);
  });
}

/**
 * One WebDriver call. Plain node:http rather than fetch: fetch gives up on an
 * answer that takes over five minutes (a script exporting a large map can).
 */
function request<T>(base: string, method: string, endpoint: string, body?: unknown): Promise<T> {
  return new Promise((resolve, reject) => {
    const payload = body === undefined ? undefined : JSON.stringify(body);
    const headers: Record<string, string | number> = payload === undefined ? {} : { 'content-type': 'application/json', 'content-length': Buffer.byteLength(payload) };
    const req = httpRequest(base + endpoint, { method, headers }, (res) => {
      const chunks: Buffer[] = [];
      res.on('data', (chunk: Buffer) => chunks.push(chunk));
      res.on('error', reject);
      res.on('end', () => {
        try {
          const data = JSON.parse(Buffer.concat(chunks).toString('utf8')) as { value: T & { error?: string; message?: string } };
          if ((res.statusCode ?? 500) >= 400) reject(new Error(`${method} ${endpoint}: ${data.value?.error} ${data.value?.message}`));
          else resolve(data.value);
        } catch (error) {
          reject(error);
        }
      });
    });
    req.on('error', reject);
    if (payload !== undefined) req.write(payload);
    req.end();
  });
}

async function waitForDriver(base: string, driver: ChildProcess): Promise<void> {
  const deadline = Date.now() + 20_000;
  while (Date.now() < deadline) {
    if (driver.exitCode !== null) throw new Error(`WebKitWebDriver exited with ${driver.exitCode}`);
    try {
      const status = await request<{ ready: boolean }>(base, 'GET', '/status');
      if (status.ready) return;
    } catch {
      // not listening yet
    }
    await new Promise((r) => setTimeout(r, 100));
  }
  throw new Error('WebKitWebDriver did not start');
}

export interface StartOptions {
  /** The data folder (default: a fresh one, removed on close). */
  dataHome?: string;
  /** Arguments after "--automation", such as a file to open. */
  args?: string[];
  /** More environment for the program (test hooks). */
  env?: Record<string, string>;
  /**
   * Open the test build's empty page of our own origin instead of the
   * interface, for tests of the host's side that no interface code may
   * answer for.
   */
  testPage?: boolean;
  /** The program to run (default: the test build where it was built). */
  binary?: string;
}

/** The empty page of our own origin that the test build serves. */
export const TEST_PAGE_URL = 'quillora://localhost/__test__/page.html';

/**
 * The environment every program of one test shares: its data folders and an
 * application identifier of its own, so that no other program of the test
 * run takes its launches.
 */
export function programEnv(dataHome: string, appId: string, extra: Record<string, string> = {}): NodeJS.ProcessEnv {
  return {
    ...process.env,
    XDG_DATA_HOME: dataHome,
    XDG_CACHE_HOME: path.join(dataHome, 'cache'),
    XDG_CONFIG_HOME: path.join(dataHome, 'config'),
    // Mesa's shader cache is written by the web process, which may outlive the program by a moment and fill
    // the cache folder while the test removes it; the tests need no cache.
    MESA_SHADER_CACHE_DISABLE: 'true',
    QUILLORA_TEST_APP_ID: appId,
    QUILLORA_TEST_STDERR: path.join(dataHome, 'stderr.log'),
    ...extra,
  };
}

let sessions = 0;

/** Starts the program with a fresh data folder, or the one given. */
export async function startApp(options: StartOptions = {}): Promise<Session> {
  const binary = options.binary ?? TEST_BINARY;
  if (!existsSync(binary)) throw new Error(`${binary} is missing: build the program first (make native)`);
  if (!process.env.DISPLAY) throw new Error('no display: run the program tests under xvfb-run');
  const dataHome = options.dataHome ?? (await mkdtemp(path.join(tmpdir(), 'quillora-data-')));
  const ownsDataHome = options.dataHome === undefined;
  const port = await freePort();
  const base = `http://127.0.0.1:${port}`;
  const appId = `com.vardin.quillora.test.p${process.pid}s${++sessions}`;
  const env = programEnv(dataHome, appId, { ...(options.testPage ? { QUILLORA_TEST_PAGE: '1' } : {}), ...options.env });
  const driver = spawn(DRIVER, [`--port=${port}`, '--host=127.0.0.1'], {
    env,
    stdio: ['ignore', 'ignore', 'pipe'],
  });
  let driverErr = '';
  driver.stderr?.on('data', (d: Buffer) => (driverErr += d.toString()));
  try {
    await waitForDriver(base, driver);
  } catch (err) {
    driver.kill();
    throw new Error(`${(err as Error).message}\n${driverErr}`);
  }
  const created = await request<{ sessionId: string }>(base, 'POST', '/session', {
    capabilities: {
      alwaysMatch: {
        'webkitgtk:browserOptions': { binary, args: ['--automation', ...(options.args ?? [])] },
      },
    },
  });
  const sid = `/session/${created.sessionId}`;
  // The program is the driver's child; it must not outlive the test.
  const programPid = childOf(driver.pid!);

  const session: Session = {
    dataHome,
    env,
    prefDir: path.join(dataHome, 'com.vardin.quillora'),
    executeAsync: (script, args = []) => request(base, 'POST', `${sid}/execute/async`, { script, args }),
    invoke: (cmd, args = {}) =>
      session.executeAsync<Envelope>(
        `const [cmd, args, done] = arguments;
         window.__quilloraBridge.invoke(cmd, args).then(done, (e) => done({ ok: false, error: 'transport: ' + e }));`,
        [cmd, args],
      ),
    diagnostics: () => {
      const log = env.QUILLORA_TEST_STDERR!;
      return existsSync(log) ? readFileSync(log, 'utf8') : '';
    },
    get: (endpoint) => request(base, 'GET', `${sid}${endpoint}`),
    post: (endpoint, body) => request(base, 'POST', `${sid}${endpoint}`, body),
    async close() {
      await request(base, 'DELETE', sid).catch(() => undefined);
      driver.kill();
      await new Promise((r) => driver.once('exit', r));
      if (programPid) await endProcess(programPid);
      // The program may still be writing its caches while it ends.
      if (ownsDataHome) await rm(dataHome, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    },
  };
  await waitForPage(session);
  return session;
}

/** The first child process of `pid`, if any. */
function childOf(pid: number): number | null {
  try {
    const children = readFileSync(`/proc/${pid}/task/${pid}/children`, 'utf8').trim().split(/\s+/).filter(Boolean);
    return children.length > 0 ? Number(children[0]) : null;
  } catch {
    return null;
  }
}

function alive(pid: number): boolean {
  try {
    process.kill(pid, 0);
    return true;
  } catch {
    return false;
  }
}

/**
 * Lets the program end by itself for a moment, then asks it to end (its
 * windows close as by their close buttons), then ends it.
 */
async function endProcess(pid: number): Promise<void> {
  const waitGone = async (ms: number) => {
    const deadline = Date.now() + ms;
    while (alive(pid) && Date.now() < deadline) await new Promise((r) => setTimeout(r, 50));
    return !alive(pid);
  };
  if (await waitGone(2000)) return;
  process.kill(pid, 'SIGTERM');
  if (await waitGone(7000)) return;
  process.kill(pid, 'SIGKILL');
  await waitGone(2000);
}

/** Waits until the page has rendered something into #root. */
async function waitForPage(session: Session): Promise<void> {
  await session.executeAsync(
    `const done = arguments[0];
     const check = () => {
       const root = document.querySelector('#root');
       return root && (root.childElementCount > 0 || root.textContent) ? done(true) : setTimeout(check, 50);
     };
     check();`,
  );
}
