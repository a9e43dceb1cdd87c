// Ticking task boxes in the built interface: the celebration canvas, its
// particles as the automation read-out counts them, and its removal.
import { afterEach, describe, expect, it } from 'vitest';
import { openDocument, type App } from './harness';
import { usePageSession } from './fileSession';

const { harness } = usePageSession();
let app: App | undefined;

afterEach(async () => {
  if (app) expect(app.errors).toEqual([]);
  await app?.close();
  app = undefined;
});

const readout = (a: App) => a.page.evaluate(() => window.__quilloraApp!.celebration());
const text = (a: App) => a.page.evaluate(() => window.__quilloraApp!.store.getState().markdown);

/** Records every canvas added to the page from now on, with its stacking and pointer style. */
async function watchCanvases(a: App): Promise<void> {
  await a.page.evaluate(() => {
    const seen: { zIndex: string; pointerEvents: string; ariaHidden: string | null; position: string }[] = [];
    (window as unknown as { addedCanvases: typeof seen }).addedCanvases = seen;
    new MutationObserver((records) => {
      for (const record of records)
        for (const node of record.addedNodes)
          if (node instanceof HTMLCanvasElement)
            seen.push({
              zIndex: node.style.zIndex,
              pointerEvents: node.style.pointerEvents,
              ariaHidden: node.getAttribute('aria-hidden'),
              position: node.style.position,
            });
    }).observe(document.body, { childList: true, subtree: true });
  });
}
const addedCanvases = (a: App) => a.page.evaluate(() => (window as unknown as { addedCanvases: unknown[] }).addedCanvases);

/** The document's text once the store has taken the editor's change. */
const storedText = (a: App, expected: string) => expect.poll(() => text(a)).toBe(expected);

describe('ticking a task box', () => {
  it('the last open task: one canvas above everything, confetti and six fireworks bursts, then nothing', async () => {
    app = await openDocument(harness, '# Plan\n\n- [x] done\n- [-] dropped\n- [ ] last one\n');
    await watchCanvases(app);
    const before = await readout(app);
    expect(before).toMatchObject({ canvas: false, particles: 0, rings: 0 });
    await app.page.locator('.cm-md-task--todo').click();
    await storedText(app, '# Plan\n\n- [x] done\n- [-] dropped\n- [x] last one\n');
    await expect.poll(() => readout(app!)).toMatchObject({ canvas: false, particles: 0, rings: 0 });
    const after = await readout(app);
    expect(after.spawnedParticles - before.spawnedParticles).toBe(24 + 6 * 60);
    expect(after.spawnedRings - before.spawnedRings).toBe(0);
    expect(after.canvasesCreated - before.canvasesCreated).toBe(1);
    expect(await addedCanvases(app)).toEqual([{ zIndex: '99999', pointerEvents: 'none', ariaHidden: 'true', position: 'fixed' }]);
    expect(await app.page.locator('canvas').count()).toBe(0);
  });

  it('with a task still open: confetti only; with ripple and shake on, two rings as well', async () => {
    app = await openDocument(harness, '- [ ] one\n- [?] two\n- [ ] three\n');
    const before = await readout(app);
    await app.page.locator('.cm-md-task').first().click();
    await expect.poll(() => readout(app!)).toMatchObject({ canvas: false });
    const confetti = await readout(app);
    expect(confetti.spawnedParticles - before.spawnedParticles).toBe(24);
    expect(confetti.spawnedRings - before.spawnedRings).toBe(0);

    await app.page.evaluate(() => {
      const state = window.__quilloraApp!.store.getState();
      state.setCheckboxRipple(true);
      state.setCheckboxShake(true);
    });
    await app.page.locator('.cm-md-task--todo').first().click();
    await expect.poll(() => readout(app!)).toMatchObject({ canvas: false });
    const both = await readout(app);
    expect(both.spawnedParticles - confetti.spawnedParticles).toBe(24);
    expect(both.spawnedRings - confetti.spawnedRings).toBe(2);
  });

  it('unticking, or ticking with every celebration switched off, shows nothing', async () => {
    app = await openDocument(harness, '- [x] done\n- [ ] open\n');
    const before = await readout(app);
    await app.page.locator('.cm-md-task--done').click();
    await storedText(app, '- [ ] done\n- [ ] open\n');
    await app.page.evaluate(() => {
      const state = window.__quilloraApp!.store.getState();
      state.setCheckboxConfetti(false);
      state.setCheckboxFireworks(false);
    });
    await app.page.locator('.cm-md-task--todo').first().click();
    await app.page.locator('.cm-md-task--todo').first().click();
    await storedText(app, '- [x] done\n- [x] open\n');
    expect(await readout(app)).toEqual({ ...before, canvas: false, particles: 0, rings: 0 });
  });
});
