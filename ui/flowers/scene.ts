// The vector scene the engine returns: types, and the flat buffer it leaves
// the engine as (layout in engine/wasm/flora_buffer.hpp), decoded into ops
// only when a caller first reads them.

export type Point = [number, number];

export interface Subpath {
  pts: Point[];
  closed: boolean;
  smooth: boolean;
}

export interface GradientStop {
  at: number;
  color: string;
  opacity?: number;
}

export type Paint =
  | string
  | { type: 'linear'; from: Point; to: Point; stops: GradientStop[] }
  | { type: 'radial'; center: Point; radius: number; stops: GradientStop[] };

export type Blend = 'multiply' | 'screen' | 'overlay' | 'soft-light';

export type SceneOp =
  | { op: 'fill'; subs: Subpath[]; paint: Paint; opacity?: number; blend?: Blend }
  | { op: 'stroke'; subs: Subpath[]; paint: Paint; width: number; cap?: 'butt'; opacity?: number; blend?: Blend }
  | { op: 'group'; ops: SceneOp[]; clip?: Subpath[]; matrix?: [number, number, number, number, number, number]; opacity?: number };

export interface FloraScene {
  width: number;
  height: number;
  background?: Paint;
  ops: SceneOp[];
}

/** A scene as the engine hands it over: numbers and a colour table. */
export interface SceneBuffer {
  numbers: Float64Array;
  colours: string[];
}

export const BLENDS: readonly Blend[] = ['multiply', 'screen', 'overlay', 'soft-light'];

/** Reads a scene buffer front to back. */
export class BufferReader {
  pos = 0;
  constructor(readonly buffer: SceneBuffer) {}

  num(): number {
    return this.buffer.numbers[this.pos++]!;
  }

  colour(): string {
    return this.buffer.colours[this.num()]!;
  }

  paint(): Paint {
    const kind = this.num();
    if (kind === 0) return this.colour();
    if (kind === 1) {
      const from: Point = [this.num(), this.num()];
      const to: Point = [this.num(), this.num()];
      return { type: 'linear', from, to, stops: this.stops() };
    }
    const center: Point = [this.num(), this.num()];
    const radius = this.num();
    return { type: 'radial', center, radius, stops: this.stops() };
  }

  stops(): GradientStop[] {
    const out: GradientStop[] = [];
    for (let n = this.num(); n > 0; n--) {
      const at = this.num();
      const color = this.colour();
      const opacity = this.num();
      out.push(opacity < 0 ? { at, color } : { at, color, opacity });
    }
    return out;
  }

  subs(): Subpath[] {
    const out: Subpath[] = [];
    for (let n = this.num(); n > 0; n--) {
      const flags = this.num();
      const pts: Point[] = [];
      for (let k = this.num(); k > 0; k--) pts.push([this.num(), this.num()]);
      const segments = this.num();
      this.pos += segments * 6; // the pre-expanded curve is for drawing only
      out.push({ pts, closed: (flags & 1) !== 0, smooth: (flags & 2) !== 0 });
    }
    return out;
  }

  optional(): number | undefined {
    const v = this.num();
    return v < 0 ? undefined : v;
  }

  ops(): SceneOp[] {
    const out: SceneOp[] = [];
    for (let n = this.num(); n > 0; n--) out.push(this.op());
    return out;
  }

  op(): SceneOp {
    const kind = this.num();
    if (kind === 2) {
      const opacity = this.optional();
      const op: SceneOp = { op: 'group', ops: [] };
      if (opacity !== undefined) op.opacity = opacity;
      if (this.num() === 1) op.matrix = [this.num(), this.num(), this.num(), this.num(), this.num(), this.num()];
      if (this.num() === 1) op.clip = this.subs();
      op.ops = this.ops();
      return op;
    }
    const paint = this.paint();
    const opacity = this.optional();
    const blend = this.optional();
    const extra: { opacity?: number; blend?: Blend } = {};
    if (opacity !== undefined) extra.opacity = opacity;
    if (blend !== undefined) extra.blend = BLENDS[blend]!;
    if (kind === 0) return { op: 'fill', paint, ...extra, subs: this.subs() };
    const width = this.num();
    const butt = this.num() === 1;
    const subs = this.subs();
    return butt ? { op: 'stroke', paint, width, cap: 'butt', ...extra, subs } : { op: 'stroke', paint, width, ...extra, subs };
  }
}

const BUFFER = Symbol('scene buffer');

/** A scene whose ops are decoded from its buffer on first read. */
export function sceneFromBuffer(buffer: SceneBuffer): FloraScene {
  const reader = new BufferReader(buffer);
  const width = reader.num();
  const height = reader.num();
  const background = reader.num() === 1 ? reader.paint() : undefined;
  const opsAt = reader.pos;
  let ops: SceneOp[] | undefined;
  const scene = {
    width,
    height,
    get ops(): SceneOp[] {
      if (!ops) {
        const r = new BufferReader(buffer);
        r.pos = opsAt;
        ops = r.ops();
      }
      return ops;
    },
    set ops(value: SceneOp[]) {
      ops = value;
      delete (scene as { [BUFFER]?: SceneBuffer })[BUFFER];
    },
  } as FloraScene & { [BUFFER]?: SceneBuffer };
  if (background !== undefined) scene.background = background;
  scene[BUFFER] = buffer;
  return scene;
}

/** The buffer a scene came with from the engine, while its ops are unchanged. */
export function bufferOf(scene: FloraScene): SceneBuffer | undefined {
  return (scene as { [BUFFER]?: SceneBuffer })[BUFFER];
}
