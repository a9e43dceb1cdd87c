// Replays a scene buffer on a 2-D canvas context in drawing units (the
// caller sets any scale first); smooth subpaths arrive as the engine's cubic
// segments, so the canvas draws the same curves as the SVG.
import { BLENDS, BufferReader, forEachPiece, type FramePlan, type SceneBuffer } from './scene';

/** The part of a 2-D canvas context the scene uses (window or offscreen canvas). */
export type SceneContext = Pick<
  CanvasRenderingContext2D,
  | 'save'
  | 'restore'
  | 'transform'
  | 'clip'
  | 'beginPath'
  | 'moveTo'
  | 'lineTo'
  | 'bezierCurveTo'
  | 'closePath'
  | 'fill'
  | 'stroke'
  | 'fillRect'
  | 'createLinearGradient'
  | 'createRadialGradient'
  | 'globalAlpha'
  | 'globalCompositeOperation'
  | 'fillStyle'
  | 'strokeStyle'
  | 'lineWidth'
  | 'lineCap'
  | 'lineJoin'
>;

/**
 * A stop colour with its opacity as two more hex digits; "#abc" is written
 * out to six digits first ("#aabbcc80"), since a five-digit colour is not a
 * colour (WebKit throws).
 */
export function stopColour(colour: string, opacity: number | undefined): string {
  if (opacity === undefined || !(opacity < 1)) return colour;
  const short = /^#([0-9a-f])([0-9a-f])([0-9a-f])$/i.exec(colour);
  const full = short ? `#${short[1]}${short[1]}${short[2]}${short[2]}${short[3]}${short[3]}` : colour;
  const alpha = Math.round(Math.max(0, opacity) * 255);
  return full + alpha.toString(16).padStart(2, '0');
}

/** The part of a path or of a `Path2D` that a subpath is written with. */
type PathSink = Pick<CanvasPath, 'moveTo' | 'lineTo' | 'bezierCurveTo' | 'closePath'>;

/**
 * Paths of a finished scene's ops by where they start in its buffer, with
 * where they end. Growth frames draw most of the same ops again every frame:
 * a path kept as a `Path2D` costs one call instead of one per point. A path
 * holds a copy of its points, so a very large scene keeps only its first
 * `KEPT_PATH_NUMBERS` numbers' worth and draws the rest as before.
 */
interface PathCache {
  paths: Map<number, [Path2D, number]>;
  /** Buffer numbers still allowed into kept paths. */
  room: number;
}
const pathCaches = new WeakMap<SceneBuffer, PathCache>();
const KEPT_PATH_NUMBERS = 4_000_000;
/** Test contexts run where there is no `Path2D`. */
const canKeepPaths = typeof Path2D === 'function';

/** The context's drawing state as last written here; undefined: not known. */
interface DrawState {
  alpha?: number;
  composite?: string;
  fill?: string | CanvasGradient;
  stroke?: string | CanvasGradient;
  width?: number;
  cap?: string;
  join?: string;
}

class Player {
  /** The buffer being played: the scene's, or a frame plan's own ops. */
  private r: BufferReader;
  /** Kept paths of the buffer being played; `grow`: paths not kept yet are made and kept. */
  private paths: PathCache | undefined;
  private grow = false;
  /** Writes the context already holds are skipped (canvases parse every style and mode written). */
  private state: DrawState = {};
  private readonly saved: DrawState[] = [];
  constructor(
    private readonly ctx: SceneContext,
    buffer: SceneBuffer,
  ) {
    this.r = new BufferReader(buffer);
  }

  scene(): void {
    // The finished scene ends a growth: it uses the paths its frames kept, which are then let go (a kept
    // scene drawn again later draws as before).
    this.paths = canKeepPaths ? pathCaches.get(this.r.buffer) : undefined;
    pathCaches.delete(this.r.buffer);
    this.background();
    this.ops(1);
    this.reset();
  }

  /** A growth frame: its background, then the plan's pieces; a new path cache gets `room`. */
  frame(plan: FramePlan, room: number): void {
    this.r = new BufferReader(plan.plan);
    this.background();
    let finished: PathCache | undefined;
    if (canKeepPaths && plan.scene) {
      finished = pathCaches.get(plan.scene);
      if (!finished) pathCaches.set(plan.scene, (finished = { paths: new Map(), room }));
    }
    forEachPiece(plan, (from, count, matrix) => {
      this.r = from;
      // Pieces of the finished scene come back in later frames; the plan's own ops do not.
      const own = from.buffer === plan.plan;
      this.paths = own ? undefined : finished;
      this.grow = !own;
      if (!matrix) {
        for (let n = count; n > 0; n--) this.op(1);
        return;
      }
      this.group(matrix, () => {
        for (let n = count; n > 0; n--) this.op(1);
      });
    });
    this.reset();
  }

  private background(): void {
    const { ctx, r } = this;
    const width = r.num();
    const height = r.num();
    if (r.num() === 1) {
      ctx.fillStyle = this.paint();
      ctx.fillRect(0, 0, width, height);
    }
  }

  private reset(): void {
    this.ctx.globalCompositeOperation = 'source-over';
    this.ctx.globalAlpha = 1;
  }

  /** Draws `inner` between a save and a restore, under `matrix` when given. */
  private group(matrix: readonly number[] | undefined, inner: () => void): void {
    const { ctx } = this;
    ctx.save();
    this.saved.push({ ...this.state });
    if (matrix) ctx.transform(matrix[0]!, matrix[1]!, matrix[2]!, matrix[3]!, matrix[4]!, matrix[5]!);
    inner();
    ctx.restore();
    this.state = this.saved.pop()!;
  }

  private paint(): string | CanvasGradient {
    const { ctx, r } = this;
    const kind = r.num();
    if (kind === 0) return r.colour();
    const g =
      kind === 1
        ? ctx.createLinearGradient(r.num(), r.num(), r.num(), r.num())
        : (() => {
            const x = r.num();
            const y = r.num();
            return ctx.createRadialGradient(x, y, 0, x, y, r.num());
          })();
    for (let n = r.num(); n > 0; n--) {
      const at = r.num();
      const colour = r.colour();
      const opacity = r.num();
      g.addColorStop(at, stopColour(colour, opacity < 0 ? undefined : opacity));
    }
    return g;
  }

  /** The next subpaths as the context's path, or as a kept `Path2D`, which is returned. */
  private path(): Path2D | undefined {
    const { r, paths: cache } = this;
    if (cache) {
      const at = r.pos;
      const kept = cache.paths.get(at);
      if (kept) {
        r.pos = kept[1];
        return kept[0];
      }
      if (this.grow && cache.room > 0) {
        const made = new Path2D();
        this.subpaths(made);
        cache.paths.set(at, [made, r.pos]);
        cache.room -= r.pos - at;
        return made;
      }
    }
    this.ctx.beginPath();
    this.subpaths(this.ctx);
    return undefined;
  }

  private subpaths(sink: PathSink): void {
    const { r } = this;
    for (let n = r.num(); n > 0; n--) {
      const flags = r.num();
      const count = r.num();
      const start = r.pos;
      r.pos += count * 2;
      const segments = r.num();
      if (count < 2) {
        r.pos += segments * 6;
        continue;
      }
      const nums = r.buffer.numbers;
      sink.moveTo(nums[start]!, nums[start + 1]!);
      if (segments > 0) {
        for (let k = 0; k < segments; k++, r.pos += 6) {
          const p = r.pos;
          sink.bezierCurveTo(nums[p]!, nums[p + 1]!, nums[p + 2]!, nums[p + 3]!, nums[p + 4]!, nums[p + 5]!);
        }
      } else {
        for (let k = 1; k < count; k++) sink.lineTo(nums[start + 2 * k]!, nums[start + 2 * k + 1]!);
      }
      if (flags & 1) sink.closePath();
    }
  }

  private ops(opacity: number): void {
    for (let n = this.r.num(); n > 0; n--) this.op(opacity);
  }

  private op(inherited: number): void {
    const { ctx, r } = this;
    const kind = r.num();
    if (kind === 2) {
      const own = r.num();
      const matrix = r.num() === 1 ? [r.num(), r.num(), r.num(), r.num(), r.num(), r.num()] : undefined;
      this.group(matrix, () => {
        if (r.num() === 1) {
          const kept = this.path();
          if (kept) ctx.clip(kept);
          else ctx.clip();
        }
        this.ops(inherited * (own < 0 ? 1 : own));
      });
      return;
    }
    const paint = this.paint();
    const own = r.num();
    const blend = r.num();
    const state = this.state;
    const alpha = inherited * (own < 0 ? 1 : own);
    if (state.alpha !== alpha) ctx.globalAlpha = state.alpha = alpha;
    const composite = blend < 0 ? 'source-over' : BLENDS[blend]!;
    if (state.composite !== composite) ctx.globalCompositeOperation = state.composite = composite;
    if (kind === 0) {
      if (state.fill !== paint || typeof paint !== 'string') ctx.fillStyle = state.fill = paint;
      const kept = this.path();
      if (kept) ctx.fill(kept);
      else ctx.fill();
      return;
    }
    const width = r.num();
    const cap = r.num() === 1 ? 'butt' : 'round';
    if (state.stroke !== paint || typeof paint !== 'string') ctx.strokeStyle = state.stroke = paint;
    if (state.width !== width) ctx.lineWidth = state.width = width;
    if (state.cap !== cap) ctx.lineCap = state.cap = cap;
    if (state.join !== 'round') ctx.lineJoin = state.join = 'round';
    const kept = this.path();
    if (kept) ctx.stroke(kept);
    else ctx.stroke();
  }
}

/** Draws a scene buffer: background, then every op at full opacity. */
export function drawBuffer(ctx: SceneContext, buffer: SceneBuffer): void {
  new Player(ctx, buffer).scene();
}

/**
 * Draws a growth frame from its plan over the finished scene's buffer; the
 * first frame of a scene sets how many of its buffer's numbers may be kept as paths.
 */
export function drawFramePlan(ctx: SceneContext, plan: FramePlan, room = KEPT_PATH_NUMBERS): void {
  new Player(ctx, plan.plan).frame(plan, room);
}
