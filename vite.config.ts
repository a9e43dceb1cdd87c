import { fileURLToPath } from 'node:url';
import { defineConfig } from 'vite';
import { thirdPartyLicenses } from './scripts/licenses/vitePlugin';

/** The engines' WebAssembly builds (`make wasm`): ES modules with the binary inlined. */
export const engineAlias = {
  '@quillora/engine': fileURLToPath(new URL('./ui/document/generated/quillora-engine.mjs', import.meta.url)),
  '@quillora/flora': fileURLToPath(new URL('./ui/flowers/generated/quillora-flora.mjs', import.meta.url)),
};

/**
 * Modules whose browser build needs the page's DOM, taken in their DOM-free
 * build so that the paste conversion also runs in a worker.
 */
const workerSafeAlias = {
  'decode-named-character-reference': fileURLToPath(new URL('./node_modules/decode-named-character-reference/index.js', import.meta.url)),
};

// The interface is one page under ui/; the host serves dist/ from the site root,
// so every asset URL in the built page is absolute ("/assets/...").
export default defineConfig({
  root: 'ui',
  base: '/',
  resolve: { alias: { ...engineAlias, ...workerSafeAlias } },
  plugins: [thirdPartyLicenses(fileURLToPath(new URL('.', import.meta.url)))],
  // The flower workers are module workers (they import the engine statically).
  worker: { format: 'es' },
  build: {
    outDir: '../dist',
    emptyOutDir: true,
  },
});
