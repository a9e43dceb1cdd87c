import { defineConfig } from 'vitest/config';

// Tests of the real program, driven through WebKitWebDriver under a virtual
// display. One program at a time.
export default defineConfig({
  test: {
    include: ['e2e/app/**/*.test.ts'],
    environment: 'node',
    fileParallelism: false,
    testTimeout: 60_000,
    hookTimeout: 120_000,
    // A page that is waited for may be slow on a busy machine; a poll gives up
    // only when the result has plainly not come.
    expect: { poll: { timeout: 15_000 } },
    reporters: ['default', 'json'],
    outputFile: { json: 'build/test-results/vitest-app.json' },
  },
});
