// What the benchmark scripts share: the repository root, running a tool with
// its output captured, the engine module built when missing, and the modules
// under test bundled as plain ES modules that Node and jsc both load.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

export const root = resolve(dirname(fileURLToPath(import.meta.url)), '..');

/** Runs a tool in the repository root and gives its output; a failure carries what it printed. */
export const run = (cmd, args) => {
  try {
    return execFileSync(cmd, args, { cwd: root, stdio: ['ignore', 'pipe', 'pipe'] }).toString();
  } catch (error) {
    throw new Error(`${cmd} ${args.join(' ')} failed:\n${error.stderr ?? ''}${error.stdout ?? ''}`);
  }
};

/** Builds the engine's WebAssembly module when it is not there yet. */
export function ensureEngineModule() {
  process.env.NODE_PATH ??= '/usr/share/nodejs';
  if (existsSync(join(root, 'ui/document/generated/quillora-engine.mjs'))) return;
  run('emcmake', ['cmake', '-S', 'engine', '-B', 'build/wasm', '-G', 'Ninja', '-DCMAKE_BUILD_TYPE=Release']);
  run('cmake', ['--build', 'build/wasm']);
}

/** Bundles each entry (name → source file) into `out` as `<name>.js`, unminified. */
export async function bundleModules(out, entries) {
  mkdirSync(out, { recursive: true });
  const { build } = await import('vite');
  await build({
    configFile: join(root, 'vite.config.ts'), // for its alias of the engine module
    logLevel: 'warn',
    build: {
      outDir: out,
      emptyOutDir: false,
      minify: false,
      target: 'es2022',
      lib: { entry: entries, formats: ['es'], fileName: (_format, name) => `${name}.js` },
    },
  });
}
