// The flower engine in the real program (WebKitGTK): the page and its garden
// worker draw the same bytes as the native engine, and a band worker draws
// on a transferred canvas; the workers come from the host's asset table.
import { createHash } from 'node:crypto';
import { execFileSync } from 'node:child_process';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { gardenOptions } from '../../ui/flowers/gardenProtocol';
import { gardenFixture, nativeFloraCli } from '../../ui/flowers/gardenFixture.test-support';
import { bandCanvasInkedPixels, pageDataUrlSha, pageGardenSha } from '../chromium/flowerPage';
import { startApp, type Session } from './webdriver';

let app: Session;

beforeAll(async () => {
  app = await startApp();
});

afterAll(async () => {
  await app?.close();
});

/**
 * Runs a standalone page function with one argument in the program's window;
 * a failed call names the function and carries the program's own lines.
 */
async function run<T>(fn: (arg: never) => Promise<T>, arg?: unknown): Promise<T> {
  try {
    return await app.executeAsync<T>(
      `const [arg, done] = arguments;
       (${fn.toString()})(arg).then(done, (e) => done('failed: ' + e));`,
      [arg ?? null],
    );
  } catch (error) {
    throw new Error(`${fn.name}: ${(error as Error).message}\nthe program's standard error:\n${app.diagnostics()}`);
  }
}

describe('the flower engine in the program', () => {
  it('draws the same bytes in the page and in its garden worker as the native engine', async () => {
    const native = execFileSync(nativeFloraCli, ['data-url', JSON.stringify(gardenOptions(gardenFixture))], {
      encoding: 'utf8',
      maxBuffer: 1 << 26,
    });
    const want = createHash('sha256').update(native).digest('hex');
    expect(await run(pageDataUrlSha, gardenOptions(gardenFixture))).toBe(want);
    expect(await run(pageGardenSha, gardenFixture)).toBe(want);
  });

  it('grows a band on a transferred canvas in the band worker', async () => {
    await expect.poll(() => run(bandCanvasInkedPixels)).toBeGreaterThan(100);
  });
});
