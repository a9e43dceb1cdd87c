import { defineConfig } from 'vitest/config';

// End-to-end tests drive the built interface (dist/) in a headless Chromium.
// One browser at a time: files run one after another.
export default defineConfig({
  test: {
    include: ['e2e/chromium/**/*.test.ts'],
    environment: 'node',
    fileParallelism: false,
    testTimeout: 60_000,
    hookTimeout: 120_000,
    // A page that is waited for may be slow on a busy machine; a poll gives up
    // only when the result has plainly not come.
    expect: { poll: { timeout: 15_000 } },
    reporters: ['default', 'json'],
    outputFile: { json: 'build/test-results/vitest-chromium.json' },
  },
});
