// Growth frames keep the paths of the finished scene's ops as `Path2D`s. Node
// has none: a recording stand-in is put in place before the module loads.
import { expect, it, vi } from 'vitest';
import type { SceneContext } from './drawBuffer';
import type { FloraScene } from './scene';
import { RecordingContext } from './testCanvas.test-support';
import { smallGarden } from './gardenFixture.test-support';

class RecordedPath {
  static made = 0;
  readonly calls: string[] = ['beginPath()'];
  constructor() {
    RecordedPath.made++;
  }
}
for (const m of ['moveTo', 'lineTo', 'bezierCurveTo', 'closePath'])
  (RecordedPath.prototype as unknown as Record<string, unknown>)[m] = function (this: RecordedPath, ...args: number[]) {
    this.calls.push(`${m}(${args.map((a) => +a.toFixed(3)).join(',')})`);
  };
vi.stubGlobal('Path2D', RecordedPath);
const { drawScene, flora } = await import('./index');
const { drawFramePlan } = await import('./drawBuffer');
const { planOf } = await import('./scene');

/** Records a kept path as the calls that would have built it in the context. */
class PathRecordingContext extends RecordingContext {
  constructor() {
    super();
    const self = this as unknown as Record<string, (...args: unknown[]) => void>;
    for (const m of ['fill', 'stroke', 'clip']) {
      const plain = self[m]!;
      self[m] = (...args: unknown[]) => {
        if (args[0] instanceof RecordedPath) {
          this.log.push(...args[0].calls);
          plain();
        } else plain(...args);
      };
    }
  }
}

it('draws frames with kept paths as it draws their ops, and makes each path once', () => {
  const art = flora(smallGarden);
  for (const t of [0.3, 0.6, 0.9]) {
    const frame = art.frame(t);
    const kept = new PathRecordingContext();
    drawScene(kept as unknown as CanvasRenderingContext2D, frame);
    const madeAfterFirst = RecordedPath.made;
    const again = new PathRecordingContext();
    drawScene(again as unknown as CanvasRenderingContext2D, frame);
    expect(RecordedPath.made).toBe(madeAfterFirst);
    const plain = new PathRecordingContext();
    drawScene(plain as unknown as CanvasRenderingContext2D, JSON.parse(JSON.stringify(frame)) as FloraScene);
    expect(kept.log.length).toBeGreaterThan(0);
    expect(kept.log).toEqual(plain.log);
    expect(again.log).toEqual(plain.log);
  }
  expect(RecordedPath.made).toBeGreaterThan(0);
  // The finished scene uses the paths its frames kept and makes none.
  const made = RecordedPath.made;
  const finished = new PathRecordingContext();
  drawScene(finished as unknown as CanvasRenderingContext2D, art.scene);
  const plain = new PathRecordingContext();
  drawScene(plain as unknown as CanvasRenderingContext2D, JSON.parse(JSON.stringify(art.scene)) as FloraScene);
  expect(RecordedPath.made).toBe(made);
  expect(finished.log).toEqual(plain.log);
  // Then the kept paths are let go: a frame drawn after the growth makes its paths anew.
  drawScene(new PathRecordingContext() as unknown as CanvasRenderingContext2D, art.frame(0.9));
  expect(RecordedPath.made).toBeGreaterThan(made);
  art.dispose();
});

it('keeps paths of a large scene only up to its room, and draws the rest as before', () => {
  const art = flora(smallGarden);
  const frame = art.frame(0.8);
  const plain = new PathRecordingContext();
  drawScene(plain as unknown as CanvasRenderingContext2D, JSON.parse(JSON.stringify(frame)) as FloraScene);
  const before = RecordedPath.made;
  const first = new PathRecordingContext();
  drawFramePlan(first as unknown as SceneContext, planOf(frame)!, 600);
  const kept = RecordedPath.made - before;
  expect(kept).toBeGreaterThan(0);
  expect(first.log).toEqual(plain.log);
  // The room is spent: later frames keep no more, and draw alike.
  const second = new PathRecordingContext();
  drawScene(second as unknown as CanvasRenderingContext2D, art.frame(0.8));
  expect(RecordedPath.made - before).toBe(kept);
  expect(second.log).toEqual(plain.log);
  // Far fewer than one path per op drawn.
  expect(kept).toBeLessThan(first.calls().filter((c) => c === 'fill()' || c === 'stroke()').length / 4);
  art.dispose();
});
