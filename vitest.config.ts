import { defineConfig } from 'vitest/config';
import { engineAlias } from './vite.config';

// Unit tests stand beside the code they test and run in plain Node.
export default defineConfig({
  resolve: { alias: engineAlias },
  test: {
    include: ['ui/**/*.test.ts', 'scripts/**/*.test.ts'],
    environment: 'node',
    // Generous: a busy machine slows the engine's heavier cases well past the default of 5 s.
    testTimeout: 30_000,
    reporters: ['default', 'json'],
    outputFile: { json: 'build/test-results/vitest-unit.json' },
  },
});
