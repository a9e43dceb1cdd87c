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

/** A 2-D affine matrix: a b c d e f. */
export type Matrix = [number, number, number, number, number, number];

export type SceneOp =
  | { op: 'fill'; subs: Subpath[]; paint: Paint; opacity?: number; blend?: Blend }
  | { op: 'stroke'; subs: Subpath[]; paint: Paint; width: number; cap?: 'butt'; opacity?: number; blend?: Blend }
  | { op: 'group'; ops: SceneOp[]; clip?: Subpath[]; matrix?: Matrix; opacity?: number };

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
  const { width, height, background } = readHead(reader);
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

/**
 * A growth frame as the engine hands it over: a plan of pieces of the
 * finished scene's buffer and of ops of its own (layout in
 * engine/wasm/flora_buffer.hpp). Its colour table continues the scene's.
 */
export interface FramePlan {
  /** The finished scene's buffer; none while the plan writes out every piece. */
  scene: SceneBuffer | undefined;
  plan: SceneBuffer;
}

/** Reads a scene's or plan's head: its size and background. */
export function readHead(r: BufferReader): { width: number; height: number; background?: Paint } {
  const width = r.num();
  const height = r.num();
  return r.num() === 1 ? { width, height, background: r.paint() } : { width, height };
}

/** Calls `piece` for each piece of a plan: `count` ops to read from `from`, scaled by `matrix` when given. */
export function forEachPiece(
  { scene, plan }: FramePlan,
  piece: (from: BufferReader, count: number, matrix: Matrix | undefined) => void,
): void {
  const r = new BufferReader(plan);
  readHead(r);
  r.num(); // the frame's op count
  let finished: BufferReader | undefined;
  for (let n = r.num(); n > 0; n--) {
    const kind = r.num();
    if (kind === 2) {
      piece(r, r.num(), undefined);
      continue;
    }
    if (!scene) throw new Error('flora: a frame plan points into a scene it came without');
    finished ??= new BufferReader(scene);
    finished.pos = r.num();
    const count = r.num();
    const matrix = kind === 1 ? ([r.num(), r.num(), r.num(), r.num(), r.num(), r.num()] as Matrix) : undefined;
    piece(finished, count, matrix);
  }
}

const PLAN = Symbol('frame plan');

/** A frame over the finished scene's buffer `scene` (none: the plan writes out every piece), its ops decoded on first read. */
export function sceneFromPlan(scene: SceneBuffer | undefined, plan: SceneBuffer): FloraScene {
  const colours = scene && plan.colours.length > 0 ? [...scene.colours, ...plan.colours] : (scene?.colours ?? plan.colours);
  const frame: FramePlan = { scene, plan: { numbers: plan.numbers, colours } };
  let ops: SceneOp[] | undefined;
  const out = {
    ...readHead(new BufferReader(frame.plan)),
    get ops(): SceneOp[] {
      if (!ops) {
        const list: SceneOp[] = [];
        forEachPiece(frame, (from, count, matrix) => {
          const into: SceneOp[] = matrix ? [] : list;
          for (let k = 0; k < count; k++) into.push(from.op());
          if (matrix) list.push({ op: 'group', ops: into, matrix });
        });
        ops = list;
      }
      return ops;
    },
    set ops(value: SceneOp[]) {
      ops = value;
      delete (out as { [PLAN]?: FramePlan })[PLAN];
    },
  } as FloraScene & { [PLAN]?: FramePlan };
  out[PLAN] = frame;
  return out;
}

/** The plan a frame came with from the engine, while its ops are unchanged. */
export function planOf(scene: FloraScene): FramePlan | undefined {
  return (scene as { [PLAN]?: FramePlan })[PLAN];
}
