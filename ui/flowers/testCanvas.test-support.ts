// A 2-D context that records what is drawn on it, for tests of scene
// drawing without a browser.

export interface RecordedGradient {
  kind: 'linear' | 'radial';
  args: number[];
  stops: [number, string][];
}

/** Every call and property write as one line; gradients kept for inspection. */
export class RecordingContext {
  readonly log: string[] = [];
  readonly gradients: RecordedGradient[] = [];
  private values: Record<string, unknown> = { globalAlpha: 1, globalCompositeOperation: 'source-over' };

  constructor() {
    const props = ['globalAlpha', 'globalCompositeOperation', 'fillStyle', 'strokeStyle', 'lineWidth', 'lineCap', 'lineJoin'];
    for (const p of props)
      Object.defineProperty(this, p, {
        get: () => this.values[p],
        set: (v: unknown) => {
          this.values[p] = v;
          this.log.push(`${p}=${typeof v === 'object' ? `gradient${this.gradients.indexOf(v as RecordedGradient)}` : String(v)}`);
        },
      });
    for (const m of ['save', 'restore', 'transform', 'setTransform', 'clip', 'beginPath', 'moveTo', 'lineTo', 'bezierCurveTo', 'closePath', 'fill', 'stroke', 'fillRect', 'clearRect'])
      (this as unknown as Record<string, unknown>)[m] = (...args: number[]) => this.log.push(`${m}(${args.map((a) => +a.toFixed(3)).join(',')})`);
  }

  createLinearGradient(...args: number[]): CanvasGradient {
    return this.gradient('linear', args);
  }

  createRadialGradient(...args: number[]): CanvasGradient {
    return this.gradient('radial', args);
  }

  /** The calls only, without property writes. */
  calls(): string[] {
    return this.log.filter((l) => !l.includes('='));
  }

  private gradient(kind: 'linear' | 'radial', args: number[]): CanvasGradient {
    const g: RecordedGradient & CanvasGradient = {
      kind,
      args,
      stops: [],
      addColorStop(at: number, colour: string) {
        if (!/^#([0-9a-f]{3}|[0-9a-f]{4}|[0-9a-f]{6}|[0-9a-f]{8})$/i.test(colour) && !colour.startsWith('rgb'))
          throw new SyntaxError(`not a colour: ${colour}`);
        g.stops.push([at, colour]);
      },
    };
    this.gradients.push(g);
    return g;
  }
}
