// The set-up page tests share: one harness for the file, the app a test opened
// closed after it, and for the tests that need one a fresh file host per test.
import { afterAll, afterEach, beforeAll, beforeEach, expect } from 'vitest';
import { createFileHost, type FileHost } from './fileHost';
import { startHarness, type App, type Harness } from './harness';

export interface PageSession {
  /** The file's harness: usable from the first hook after `usePageSession` on. */
  readonly harness: Harness;
  /** The app the running test works in; closed after the test. */
  app: App | undefined;
}

export interface FileSession extends PageSession {
  /** The file host of the running test. */
  readonly files: FileHost;
}

export interface SessionOptions {
  /** False when the tests check the app's console errors themselves. */
  checkErrors?: boolean;
}

/**
 * Registers the hooks of a page test file: the harness started before its
 * tests and closed after them, and after each test the app's console errors
 * checked empty (unless `checkErrors` is false) and the app closed.
 */
export function usePageSession(options: SessionOptions = {}): PageSession {
  return startSession(options);
}

/** `usePageSession` with a fresh file host for each test, removed after the test's app closed. */
export function useFileSession(options: SessionOptions = {}): FileSession {
  let files: FileHost | undefined;
  const session = startSession(options, {
    async before() {
      files = await createFileHost();
    },
    async after() {
      await files?.remove();
      files = undefined;
    },
  });
  return Object.defineProperty(session, 'files', {
    get() {
      if (!files) throw new Error('no test is running');
      return files;
    },
  }) as FileSession;
}

interface PerTest {
  before(): Promise<void>;
  after(): Promise<void>;
}

function startSession({ checkErrors = true }: SessionOptions, perTest?: PerTest): PageSession {
  let started: Harness | undefined;
  const running = (): Harness => {
    if (!started) throw new Error('the harness has not started');
    return started;
  };
  const session: PageSession = { harness: laterHarness(running), app: undefined };
  beforeAll(async () => {
    started = await startHarness();
  });
  afterAll(async () => {
    await started?.close();
  });
  if (perTest) beforeEach(() => perTest.before());
  afterEach(async () => {
    const app = session.app;
    session.app = undefined;
    if (app && checkErrors) expect(app.errors).toEqual([]);
    await app?.close();
    await perTest?.after();
  });
  return session;
}

/** A harness that hands each call to the one `running` gives, so that it can be named before that one starts. */
function laterHarness(running: () => Harness): Harness {
  return {
    get baseUrl() {
      return running().baseUrl;
    },
    openApp: (options) => running().openApp(options),
    window: (label) => running().window(label),
    labels: () => running().labels(),
    get focusRequests() {
      return running().focusRequests;
    },
    close: () => running().close(),
  };
}
