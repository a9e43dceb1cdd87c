import { defineConfig } from 'vite';

// The interface is one page under ui/; the host serves dist/ from the site root,
// so every asset URL in the built page is absolute ("/assets/...").
export default defineConfig({
  root: 'ui',
  base: '/',
  build: {
    outDir: '../dist',
    emptyOutDir: true,
  },
});
