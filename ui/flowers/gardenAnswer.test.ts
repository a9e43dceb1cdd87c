import { describe, expect, it, vi } from 'vitest';
import { drawScene, flora } from './index';
import { createGardenAnswerer, type GardenCanvas } from './gardenAnswer';
import { gardenFixture } from './gardenFixture.test-support';
import { GARDEN_RASTER_PIXELS, type GardenRequest } from './gardenProtocol';
import { RecordingContext } from './testCanvas.test-support';

/** An answerer over the real engine, drawing on recording canvases. */
function answerer() {
  const canvases: { width: number; height: number; ctx: RecordingContext; options?: unknown }[] = [];
  const grown = vi.fn(flora);
  const answer = createGardenAnswerer({
    flora: grown,
    drawScene,
    pause: () => Promise.resolve(),
    canvas: (width, height) => {
      const ctx = new RecordingContext();
      const canvas: (typeof canvases)[number] = { width, height, ctx };
      canvases.push(canvas);
      return {
        getContext: (_kind, options) => {
          canvas.options = options;
          return ctx as unknown as ReturnType<GardenCanvas['getContext']>;
        },
        convertToBlob: async ({ type }) => new Blob([`${width}x${height}`], { type }),
      };
    },
  });
  return { answer, canvases, grown };
}

const request = (id: number, form?: GardenRequest['form'], plan = gardenFixture.plan): GardenRequest => ({ ...gardenFixture, plan, id, form });

describe("the garden worker's answers", () => {
  it('draws a raster at the asked scale and answers with its PNG', async () => {
    const { answer, canvases } = answerer();
    const reply = await answer(request(4, { raster: 0.5 }));
    expect(reply.id).toBe(4);
    expect(reply.url).toBeNull();
    expect(reply.png?.type).toBe('image/png');
    expect(reply.parts).toEqual({ grow: expect.any(Number), scene: expect.any(Number), draw: expect.any(Number), encode: expect.any(Number) });
    expect(await reply.png?.text()).toBe('240x160');
    const { ctx, options } = canvases[0]!;
    // Drawn on the CPU, where many small paths paint fastest.
    expect(options).toEqual({ willReadFrequently: true });
    expect(ctx.log[0]).toBe('setTransform(0.5,0,0,0.5,0,0)');
    expect(ctx.calls().filter((c) => c.startsWith('fill(')).length).toBeGreaterThan(50);
  });

  it('lowers the scale of a raster beyond the pixel limit', async () => {
    const { answer, canvases } = answerer();
    await answer(request(0, { raster: 2 }, { ...gardenFixture.plan, width: 8000, height: 4000 }));
    const { width, height } = canvases[0]!;
    expect(width * height).toBeLessThanOrEqual(GARDEN_RASTER_PIXELS);
    expect(width * height).toBeGreaterThan(GARDEN_RASTER_PIXELS * 0.99);
    expect(width / height).toBeCloseTo(2, 2);
  });

  it("grows a garden asked for again (sharper, or as SVG) once, and the SVG is the drawing's own", async () => {
    const { answer, grown } = answerer();
    await answer(request(0, { raster: 0.5 }));
    await answer(request(1, { raster: 2 }));
    const svg = await answer(request(2, 'svg'));
    expect(grown).toHaveBeenCalledTimes(1);
    const art = flora(grown.mock.calls[0]![0]);
    expect(svg).toEqual({ id: 2, url: art.toDataURL() });
    art.dispose();
    await answer(request(3, { raster: 1 }, { ...gardenFixture.plan, width: 400 }));
    await answer(request(4, 'svg'));
    expect(grown).toHaveBeenCalledTimes(3);
  });

  it('answers a request cancelled before it was grown with no picture, growing nothing', async () => {
    const { answer, canvases, grown } = answerer();
    expect(await answer(request(5, { raster: 0.5 }), () => true)).toEqual({ id: 5, url: null, dropped: true });
    expect(grown).not.toHaveBeenCalled();
    expect(canvases).toHaveLength(0);
  });

  it.each([
    ['once grown', 2, 0],
    ['once drawn', 3, 1],
  ])('answers a raster cancelled %s with no picture, and keeps the garden grown', async (_, looks, drawings) => {
    const { answer, canvases, grown } = answerer();
    let asked = 0;
    const reply = await answer(request(5, { raster: 0.5 }), () => ++asked >= looks);
    expect(reply).toEqual({ id: 5, url: null, dropped: true });
    expect(canvases[0]!.ctx.calls().filter((c) => c.startsWith('fill(')).length > 0 ? 1 : 0).toBe(drawings);
    expect((await answer(request(6, { raster: 0.5 }))).png).toBeDefined();
    expect(grown).toHaveBeenCalledTimes(1);
  });

  it('answers a failure with its error and no picture', async () => {
    const { answer } = answerer();
    const reply = await answer({ ...request(7, { raster: 1 }), style: 'nope' });
    expect(reply).toEqual({ id: 7, url: null, error: expect.stringMatching(/^Error: flora: unknown style "nope"/) });
  });
});
