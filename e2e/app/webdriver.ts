// Starts the real program under WebKitWebDriver and drives its main window.
import { spawn, type ChildProcess } from 'node:child_process';
import { existsSync } from 'node:fs';
import { mkdtemp, rm } from 'node:fs/promises';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const REPO_ROOT = fileURLToPath(new URL('../..', import.meta.url));
export const RESULTS_DIR = path.join(REPO_ROOT, 'build', 'test-results');
/** The test build of the program: the shipped one plus a foreign test origin. */
export const TEST_BINARY = path.join(REPO_ROOT, 'build', 'native', 'host', 'gtk', 'quillora-test');
const DRIVER = '/usr/bin/WebKitWebDriver';

/** The answer envelope the bridge gives our own page. */
export type Envelope = { ok: true; value: unknown } | { ok: false; error: string };

export interface Session {
  /** The data folder the program runs with (its preference files live below). */
  dataHome: string;
  /** The preference folder of the program. */
  prefDir: string;
  /** Runs an async script in the main window; `done` is its last argument. */
  executeAsync<T>(script: string, args?: unknown[]): Promise<T>;
  /** Calls a host command through the page's bridge. */
  invoke(cmd: string, args?: Record<string, unknown>): Promise<Envelope>;
  get<T>(endpoint: string): Promise<T>;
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

async function request<T>(base: string, method: string, endpoint: string, body?: unknown): Promise<T> {
  const res = await fetch(base + endpoint, {
    method,
    headers: body === undefined ? {} : { 'content-type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const data = (await res.json()) as { value: T & { error?: string; message?: string } };
  if (!res.ok) throw new Error(`${method} ${endpoint}: ${data.value?.error} ${data.value?.message}`);
  return data.value;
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

/** Starts the program with a fresh data folder, or the one given. */
export async function startApp(options: { dataHome?: string } = {}): Promise<Session> {
  if (!existsSync(TEST_BINARY)) throw new Error(`${TEST_BINARY} is missing: build the program first (make native)`);
  if (!process.env.DISPLAY) throw new Error('no display: run the program tests under xvfb-run');
  const dataHome = options.dataHome ?? (await mkdtemp(path.join(tmpdir(), 'quillora-data-')));
  const ownsDataHome = options.dataHome === undefined;
  const port = await freePort();
  const base = `http://127.0.0.1:${port}`;
  const driver = spawn(DRIVER, [`--port=${port}`, '--host=127.0.0.1'], {
    env: { ...process.env, XDG_DATA_HOME: dataHome, XDG_CACHE_HOME: path.join(dataHome, 'cache') },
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
      alwaysMatch: { 'webkitgtk:browserOptions': { binary: TEST_BINARY, args: ['--automation'] } },
    },
  });
  const sid = `/session/${created.sessionId}`;

  const session: Session = {
    dataHome,
    prefDir: path.join(dataHome, 'com.vardin.quillora'),
    executeAsync: (script, args = []) => request(base, 'POST', `${sid}/execute/async`, { script, args }),
    invoke: (cmd, args = {}) =>
      session.executeAsync<Envelope>(
        `const [cmd, args, done] = arguments;
         window.__quilloraBridge.invoke(cmd, args).then(done, (e) => done({ ok: false, error: 'transport: ' + e }));`,
        [cmd, args],
      ),
    get: (endpoint) => request(base, 'GET', `${sid}${endpoint}`),
    async close() {
      await request(base, 'DELETE', sid).catch(() => undefined);
      driver.kill();
      await new Promise((r) => driver.once('exit', r));
      if (ownsDataHome) await rm(dataHome, { recursive: true, force: true });
    },
  };
  await waitForPage(session);
  return session;
}

/** Waits until the interface has rendered into #root. */
async function waitForPage(session: Session): Promise<void> {
  await session.executeAsync(
    `const done = arguments[0];
     const check = () => document.querySelector('#root')?.textContent ? done(true) : setTimeout(check, 50);
     check();`,
  );
}
