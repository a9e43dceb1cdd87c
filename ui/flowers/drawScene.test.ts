import { describe, expect, it } from 'vitest';
import { drawScene, flora } from './index';
import { stopColour } from './drawBuffer';
import { forEachPiece, planOf, type FloraScene, type SceneOp } from './scene';
import { RecordingContext } from './testCanvas.test-support';
import { smallGarden } from './gardenFixture.test-support';

const square: [number, number][] = [[0, 0], [10, 0], [10, 10], [0, 10]];

const scene: FloraScene = {
  width: 40,
  height: 30,
  background: '#fdfcf7',
  ops: [
    { op: 'fill', subs: [{ pts: square, closed: true, smooth: true }], paint: '#d6336c', blend: 'multiply' },
    {
      op: 'stroke',
      subs: [{ pts: [[1, 1], [5, 2], [9, 1]], closed: false, smooth: false }, { pts: [[3, 3]], closed: false, smooth: false }],
      paint: { type: 'linear', from: [0, 0], to: [0, 30], stops: [{ at: 0, color: '#abc', opacity: 0.5 }, { at: 1, color: '#112233' }] },
      width: 2,
      cap: 'butt',
    },
    {
      op: 'group',
      opacity: 0.5,
      matrix: [2, 0, 0, 2, 1, 1],
      clip: [{ pts: square, closed: true, smooth: false }],
      ops: [{ op: 'fill', subs: [{ pts: square, closed: true, smooth: false }], paint: { type: 'radial', center: [5, 5], radius: 4, stops: [{ at: 0, color: '#fff', opacity: 0.25 }] }, opacity: 0.5 }],
    },
  ],
};

describe('drawScene', () => {
  const ctx = new RecordingContext();
  drawScene(ctx as unknown as CanvasRenderingContext2D, scene);

  it('fills the background, then draws smooth subpaths as cubic segments and the rest as lines', () => {
    const calls = ctx.calls();
    expect(calls[0]).toBe('fillRect(0,0,40,30)');
    const smooth = calls.slice(calls.indexOf('beginPath()'), calls.indexOf('fill()'));
    // A closed Catmull-Rom square: four cubic segments through the corners.
    expect(smooth.filter((c) => c.startsWith('bezierCurveTo'))).toHaveLength(4);
    expect(smooth).toContain('bezierCurveTo(1.667,-1.667,8.333,-1.667,10,0)');
    expect(smooth.at(-1)).toBe('closePath()');
    // The open straight stroke; a one-point subpath is left out.
    const stroke = calls.slice(calls.indexOf('beginPath()', calls.indexOf('fill()')), calls.indexOf('stroke()'));
    expect(stroke).toEqual(['beginPath()', 'moveTo(1,1)', 'lineTo(5,2)', 'lineTo(9,1)']);
  });

  it('applies group matrix, clip and opacity, and resets the state afterwards', () => {
    const calls = ctx.calls();
    const group = calls.slice(calls.indexOf('save()'), calls.indexOf('restore()') + 1);
    expect(group.slice(0, 2)).toEqual(['save()', 'transform(2,0,0,2,1,1)']);
    expect(group).toContain('clip()');
    const alphas = ctx.log.filter((l) => l.startsWith('globalAlpha='));
    // The stroke keeps the fill's alpha, so it is not written again.
    expect(alphas).toEqual(['globalAlpha=1', 'globalAlpha=0.25', 'globalAlpha=1']);
    expect(ctx.log).toContain('globalCompositeOperation=multiply');
    expect(ctx.log.at(-1)).toBe('globalAlpha=1');
    expect(ctx.log.at(-2)).toBe('globalCompositeOperation=source-over');
    expect(ctx.log).toContain('lineCap=butt');
  });

  it('writes a style only when the context does not hold it, counting what a group restores', () => {
    const fill = (paint: string, opacity?: number): SceneOp => ({
      op: 'fill',
      subs: [{ pts: square, closed: true, smooth: false }],
      paint,
      ...(opacity === undefined ? {} : { opacity }),
    });
    const recorded = new RecordingContext();
    drawScene(recorded as unknown as CanvasRenderingContext2D, {
      width: 10,
      height: 10,
      ops: [fill('#111111'), fill('#111111'), { op: 'group', ops: [fill('#222222', 0.5)] }, fill('#111111'), fill('#222222')],
    });
    const writes = (name: string) => recorded.log.filter((l) => l.startsWith(`${name}=`));
    // After the group the context is back to the first colour and full alpha.
    expect(writes('fillStyle')).toEqual(['fillStyle=#111111', 'fillStyle=#222222', 'fillStyle=#222222']);
    expect(writes('globalAlpha')).toEqual(['globalAlpha=1', 'globalAlpha=0.5', 'globalAlpha=1']);
    expect(recorded.calls().filter((c) => c === 'fill()')).toHaveLength(5);
  });

  it('builds gradients with stop opacities as two hex digits on six-digit colours', () => {
    const [linear, radial] = ctx.gradients;
    expect(linear).toMatchObject({ kind: 'linear', args: [0, 0, 0, 30], stops: [[0, '#aabbcc80'], [1, '#112233']] });
    expect(radial).toMatchObject({ kind: 'radial', args: [5, 5, 0, 5, 5, 4], stops: [[0, '#ffffff40']] });
  });

  it.each([
    ['#abc', 0.5, '#aabbcc80'],
    ['#AbC', 0, '#AAbbCC00'],
    ['#123456', 1 / 255, '#12345601'],
    ['#123456', 1, '#123456'],
    ['#123456', undefined, '#123456'],
  ] as const)('stop colour %s at opacity %s is %s', (colour, opacity, want) => {
    expect(stopColour(colour, opacity)).toBe(want);
  });

  it('draws an engine scene and its frames from their buffers', () => {
    const art = flora(smallGarden);
    const full = new RecordingContext();
    art.draw(full as unknown as CanvasRenderingContext2D);
    const decoded = new RecordingContext();
    drawScene(decoded as unknown as CanvasRenderingContext2D, JSON.parse(JSON.stringify(art.scene)) as FloraScene);
    expect(full.log.length).toBeGreaterThan(0);
    expect(decoded.log).toEqual(full.log);
    const empty = new RecordingContext();
    drawScene(empty as unknown as CanvasRenderingContext2D, art.frame(0));
    expect(empty.calls().filter((c) => c.startsWith('fill(') || c.startsWith('stroke('))).toEqual([]);
    // A frame is drawn from its plan over the finished buffer (scaled openings, growing stems, finished
    // copies): the same calls as its ops, decoded and drawn anew.
    const kinds = new Set<string>();
    for (const t of [0.15, 0.4, 0.7, 1]) {
      const frame = art.frame(t);
      const plan = planOf(frame)!;
      forEachPiece(plan, (from, count, matrix) => {
        const own = from.buffer === plan.plan;
        if (own) for (let k = 0; k < count; k++) from.op();
        kinds.add(own ? 'growing' : matrix ? 'scaled' : 'finished');
      });
      const planned = new RecordingContext();
      drawScene(planned as unknown as CanvasRenderingContext2D, frame);
      const again = new RecordingContext();
      drawScene(again as unknown as CanvasRenderingContext2D, JSON.parse(JSON.stringify(frame)) as FloraScene);
      expect(planned.log.length).toBeGreaterThan(0);
      expect(planned.log).toEqual(again.log);
    }
    expect([...kinds].sort()).toEqual(['finished', 'growing', 'scaled']);
    art.dispose();
  });
});
