import { defineConfig } from 'vitest/config';
import { engineAlias } from './vite.config';

// Benchmarks that print figures; not part of the test run.
export default defineConfig({
  resolve: { alias: engineAlias },
  test: {
    include: ['e2e/bench/**/*.bench.ts'],
    environment: 'node',
    fileParallelism: false,
    testTimeout: 180_000,
    hookTimeout: 120_000,
  },
});
