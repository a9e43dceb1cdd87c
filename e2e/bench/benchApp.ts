// The real program as the benchmarks start it. The tests turn Mesa's shader
// cache off (see `programEnv`); a user's machine keeps the shaders it has
// compiled, and without them every new program compiles its drawing shaders
// again, which put a quarter on a large map's first showing. So here the
// cache is on and stays in build/ from one run to the next, as a user's
// stays from one session to the next.
import { mkdirSync, readdirSync } from 'node:fs';
import path from 'node:path';
import { REPO_ROOT, startApp, type Session, type StartOptions } from '../app/webdriver';

export const SHADER_CACHE = path.join(REPO_ROOT, 'build', 'bench-cache', 'mesa-shaders');

/** The number of files under `dir`, 0 when it does not exist. */
function filesUnder(dir: string): number {
  try {
    return readdirSync(dir, { recursive: true, withFileTypes: true }).filter((entry) => entry.isFile()).length;
  } catch {
    return 0;
  }
}

let told = false;

/** The value an expression's promise resolves to in the program's page; its rejection is thrown here. */
export async function pageResult<T extends object>(app: Session, expression: string): Promise<T> {
  const value = await app.executeAsync<T | { error: string }>(`${expression}.then(arguments[0], (e) => arguments[0]({ error: String(e) }));`);
  if ('error' in value) throw new Error(value.error);
  return value;
}

/** Starts the program with the kept shader cache; the first start says how full the cache was. */
export function startBenchApp(options: StartOptions = {}): Promise<Session> {
  if (!told) {
    told = true;
    const files = filesUnder(SHADER_CACHE);
    console.log(`Mesa's shader cache: ${files === 0 ? 'empty (a first run)' : `${files} files kept from earlier runs`}`);
    // Mesa makes the folder it is given, not the folders above it.
    mkdirSync(SHADER_CACHE, { recursive: true });
  }
  return startApp({ ...options, env: { MESA_SHADER_CACHE_DISABLE: 'false', MESA_SHADER_CACHE_DIR: SHADER_CACHE, ...options.env } });
}
