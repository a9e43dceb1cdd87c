// The set-up most page tests share: one harness for the file, a fresh file
// host per test, and the app a test opened closed after it.
import { afterAll, afterEach, beforeAll, beforeEach, expect } from 'vitest';
import { createFileHost, type FileHost } from './fileHost';
import { startHarness, type App, type Harness } from './harness';

export interface FileSession {
  readonly harness: Harness;
  /** The file host of the running test. */
  readonly files: FileHost;
  /** The app the running test works in; closed after the test. */
  app: App | undefined;
}

/**
 * Registers the hooks of a page test file. After each test the app's console
 * errors must be empty, unless `checkErrors` is false (the test checks them).
 */
export function useFileSession({ checkErrors = true } = {}): FileSession {
  let harness: Harness | undefined;
  let files: FileHost | undefined;
  const session: FileSession = {
    get harness() {
      if (!harness) throw new Error('the harness has not started');
      return harness;
    },
    get files() {
      if (!files) throw new Error('no test is running');
      return files;
    },
    app: undefined,
  };
  beforeAll(async () => {
    harness = await startHarness();
  });
  afterAll(async () => {
    await harness?.close();
  });
  beforeEach(async () => {
    files = await createFileHost();
  });
  afterEach(async () => {
    const app = session.app;
    session.app = undefined;
    if (app && checkErrors) expect(app.errors).toEqual([]);
    await app?.close();
    await files?.remove();
    files = undefined;
  });
  return session;
}
