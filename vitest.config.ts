import { defineConfig } from 'vitest/config';

// Unit tests stand beside the code they test and run in plain Node.
export default defineConfig({
  test: {
    include: ['ui/**/*.test.ts'],
    environment: 'node',
    reporters: ['default', 'json'],
    outputFile: { json: 'build/test-results/vitest-unit.json' },
  },
});
