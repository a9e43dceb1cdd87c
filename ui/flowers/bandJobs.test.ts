import { describe, expect, it } from 'vitest';
import { drawScene, flora } from './index';
import { createBandWorker, type BandCanvas, type BandContext, type BandJob, type BandReply, type PictureCanvas } from './bandJobs';
import { RecordingContext } from './testCanvas.test-support';

class RecordingCanvas implements BandCanvas {
  width = 300;
  height = 150;
  readonly ctx = new RecordingContext();
  /** The options each context was asked with. */
  readonly asked: unknown[] = [];
  constructor(private readonly has2d = true) {}
  getContext(_kind: '2d', options: unknown): BandContext | null {
    this.asked.push(options);
    return this.has2d ? (this.ctx as unknown as BandContext) : null;
  }
  /** How often the band was painted: each painting starts by clearing it. */
  paints(): number {
    return this.ctx.calls().filter((c) => c.startsWith('clearRect')).length;
  }
}

/** A picture job's canvas: its size, its drawing, and what it handed over. */
class RecordingPicture implements PictureCanvas {
  readonly ctx = new RecordingContext();
  readonly asked: unknown[] = [];
  constructor(
    readonly width: number,
    readonly height: number,
  ) {}
  getContext(_kind: '2d', options: unknown): BandContext | null {
    this.asked.push(options);
    return this.ctx as unknown as BandContext;
  }
  transferToImageBitmap(): ImageBitmap {
    return { picture: `${this.width}x${this.height}` } as unknown as ImageBitmap;
  }
}

function worker() {
  let now = 1000;
  const pictures: RecordingPicture[] = [];
  let frame: ((time: number) => void) | null = null;
  const replies: BandReply[] = [];
  const band = createBandWorker({
    flora,
    drawScene,
    now: () => now,
    requestFrame: (tick) => {
      frame = tick;
    },
    setTimer: () => {
      throw new Error('a worker with animation frames uses no timer');
    },
    post: (reply) => replies.push(reply),
    pictureCanvas: (width, height) => {
      const made = new RecordingPicture(width, height);
      pictures.push(made);
      return made;
    },
  });
  /** Runs the animation frame due at `time`, if one is scheduled. */
  const tick = (time: number): boolean => {
    now = time;
    const f = frame;
    frame = null;
    f?.(time);
    return f !== null;
  };
  return { band, replies, tick, pictures, pending: () => frame !== null };
}

const job = (over: Partial<BandJob> = {}): BandJob => ({
  id: 1, width: 200, height: 120, scale: 1.5, seed: 4, style: 'tovrel',
  text: [{ x: 10, y: 10, width: 150, height: 18 }], keep: [], density: 0.72, bloomSize: 30, growMs: 500, ...over,
});

describe('the text-band worker', () => {
  it('with growMs 0 paints the finished garden once and stores nothing', () => {
    const { band, replies, pending } = worker();
    const canvas = new RecordingCanvas();
    band.handle({ type: 'grow', job: job({ growMs: 0 }), canvas });
    expect(replies).toEqual([{ id: 1, ok: true }]);
    expect(canvas.paints()).toBe(1);
    expect([canvas.width, canvas.height]).toEqual([300, 180]);
    expect(canvas.ctx.calls()[0]).toBe('setTransform(1.5,0,0,1.5,0,0)');
    // Drawn on the CPU: an accelerated canvas drawn from the worker crashed WebKitGTK's page.
    expect(canvas.asked).toEqual([{ willReadFrequently: true }]);
    expect(band.jobs.size).toBe(0);
    expect(pending()).toBe(false);
    band.handle({ type: 'cancel', id: 1 });
    expect(replies).toHaveLength(1);
  });

  it('animates a growing job at most every 33 ms and forgets it once finished', () => {
    const { band, tick, pending } = worker();
    const canvas = new RecordingCanvas();
    band.handle({ type: 'grow', job: job(), canvas });
    expect(canvas.paints()).toBe(1); // frame 0 at once
    tick(1100);
    tick(1120); // too soon after the last painting tick
    tick(1140);
    expect(canvas.paints()).toBe(3);
    tick(1600);
    expect(canvas.paints()).toBe(4);
    expect(band.jobs.size).toBe(0);
    expect(pending()).toBe(false);
  });

  it('replaces a running job that a new grow reuses the id of; the old one never paints again', () => {
    const { band, tick } = worker();
    const old = new RecordingCanvas();
    const fresh = new RecordingCanvas();
    band.handle({ type: 'grow', job: job(), canvas: old });
    tick(1100);
    band.handle({ type: 'grow', job: job({ seed: 5 }), canvas: fresh });
    const before = old.paints();
    tick(1200);
    tick(1300);
    expect(old.paints()).toBe(before);
    expect(fresh.paints()).toBe(3);
    expect(band.jobs.size).toBe(1);
  });

  it('stops painting a cancelled job', () => {
    const { band, tick, pending } = worker();
    const canvas = new RecordingCanvas();
    band.handle({ type: 'grow', job: job(), canvas });
    band.handle({ type: 'cancel', id: 1 });
    tick(1100);
    expect(canvas.paints()).toBe(1);
    expect(pending()).toBe(false);
  });

  it('draws a picture job whole at its scale on the CPU and hands the picture back, keeping nothing', () => {
    const { band, replies, pictures, pending } = worker();
    const options = { width: 120, height: 300, seed: 'doc#left', style: 'tovrel', composition: 'margin', surface: 'transparent' };
    band.handle({ type: 'picture', job: { id: 7, options, scale: 2 } });
    expect(replies).toEqual([{ id: 7, ok: true, picture: { picture: '240x600' } }]);
    const [canvas] = pictures;
    expect(canvas!.asked).toEqual([{ willReadFrequently: true }]);
    // The finished garden as the page would paint it: the same calls after the scale.
    const page = new RecordingContext();
    const art = flora(options);
    drawScene(page as unknown as BandContext, art.scene);
    art.dispose();
    expect(canvas!.ctx.calls()).toEqual(['setTransform(2,0,0,2,0,0)', ...page.calls()]);
    expect(band.jobs.size).toBe(0);
    expect(pending()).toBe(false);
  });

  it('answers a picture job it cannot grow with ok false', () => {
    const { band, replies } = worker();
    band.handle({ type: 'picture', job: { id: 3, options: { width: 120, height: 300, style: 'x' }, scale: 1 } });
    expect(replies).toEqual([{ id: 3, ok: false, error: expect.stringMatching(/^Error: flora: unknown style "x"/) }]);
  });

  it.each([
    ['a band of 0 width', job({ width: 0 }), new RecordingCanvas(), 'Error: flora: width and height must be positive'],
    ['an unknown style', job({ style: 'x' }), new RecordingCanvas(), expect.stringMatching(/^Error: flora: unknown style "x"\. Known: /)],
    ['a canvas without a 2-D context', job(), new RecordingCanvas(false), 'Error: no 2d context'],
  ])('answers %s with ok false and stores nothing', (_, request, canvas, error) => {
    const { band, replies, pending } = worker();
    band.handle({ type: 'grow', job: request, canvas });
    expect(replies).toEqual([{ id: 1, ok: false, error }]);
    expect(band.jobs.size).toBe(0);
    expect(pending()).toBe(false);
  });
});
