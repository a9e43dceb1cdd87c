// The first showing of a large map as a job of small steps (see `runSliced`):
// the parse a few thousand nodes at a time, the topics' HTML two thousand at a
// time, the sizes measured in small batches (which the page also lays out
// several times faster than all at once), then the caller's build of layout,
// records and edges with its own pauses.
import { parseAhead } from '../../document/parseOffThread';
import type { NodeSize } from '../layout';
import type { SizeCache } from './measure';
import { parseIntoModelSteps, type CanvasModel } from './model';
import type { NodeHtmlCache } from './nodeHtml';
import { nodeNumbering } from '../core';
import { measureItemsOf, unsizedNodes, type RecordContext } from './records';
import { phase } from './phaseMarks';
import { within, type JobStep } from './slicedJob';

/** Bodies longer than this show as a map in slices, with the build's progress in the pane. */
export const SLICED_BUILD_ABOVE_CHARS = 100_000;
/** Topics converted to HTML in one step. */
export const HTML_STEP = 2000;
/** Nodes measured in the first step; later steps measure as many as take about `MEASURE_STEP_MS`. */
export const MEASURE_STEP = 300;
/** How long a step of measuring aims to take: each step costs the page a fixed part besides its nodes. */
export const MEASURE_STEP_MS = 40;
const MEASURE_STEP_RANGE = [250, 5000] as const;

/** The nodes the next measuring step takes, after `count` nodes took `ms`. */
export function nextMeasureStep(count: number, ms: number): number {
  const [least, most] = MEASURE_STEP_RANGE;
  return Math.round(Math.min(most, Math.max(least, ms > 0 ? (count * MEASURE_STEP_MS) / ms : most)));
}

/** True when a map of `body` is first built in slices. */
export function buildsInSlices(body: string): boolean {
  return body.length > SLICED_BUILD_ABOVE_CHARS;
}

/** What the first build works on: the canvas's model and caches, and the layer nodes are measured in. */
export interface FirstBuildInput {
  model: CanvasModel;
  body: string;
  title: string;
  foldedKeys?: ReadonlySet<string>;
  sizes: Map<string, NodeSize>;
  sizeCache: Pick<SizeCache, 'measure' | 'get'>;
  html: NodeHtmlCache;
  look: Pick<RecordContext, 'direction' | 'options' | 'flowers'>;
  /** The measuring layer, or null while there is none (nothing is measured then). */
  layer(): HTMLElement | null;
  /** The clock that sizes the measuring steps; without one every step measures `MEASURE_STEP` nodes. */
  now?(): number;
}

// How the progress divides among the steps.
const PARSED = 0.15;
const TOPICS_DONE = 0.3;
const MEASURED = 0.8;


/**
 * The steps of the first build; each yield gives the progress so far. The
 * last steps are those of `build`, the canvas's own layout and drawing of
 * the measured tree (yielding its own progress, 0 to 1). The worker's parse
 * starts at once, before the first step: the steps run once the page has
 * drawn the pane, and the worker starts meanwhile.
 */
export function firstBuildSteps(input: FirstBuildInput, build: () => Generator<JobStep, void>): Generator<JobStep, void> {
  if (input.model.lastBody !== input.body || input.model.lastTitle !== input.title) parseAhead(input.body);
  return steps(input, build);
}

function* steps(input: FirstBuildInput, build: () => Generator<JobStep, void>): Generator<JobStep, void> {
  const { model, sizes, html } = input;
  yield* within(parseIntoModelSteps(model, input.body, input.title, input.foldedKeys), 0, PARSED);
  yield PARSED;
  const root = model.root;
  if (root) {
    // The nodes the map draws, in pre-order: their topics' HTML, then their sizes, a step at a time.
    const unsized = unsizedNodes(root, sizes);
    yield PARSED;
    for (let i = 0; i < unsized.length; i += HTML_STEP) {
      phase('first-html', () => html.prime(unsized.slice(i, i + HTML_STEP).map(([node]) => node)));
      yield PARSED + ((TOPICS_DONE - PARSED) * Math.min(unsized.length, i + HTML_STEP)) / unsized.length;
    }
    const look = { ...input.look, html };
    const numbers = look.options.showNodeNumbers ? nodeNumbering(root) : null;
    yield TOPICS_DONE;
    let step = MEASURE_STEP;
    for (let i = 0; i < unsized.length; ) {
      const layer = input.layer();
      if (!layer) break;
      const start = input.now?.();
      const chunk = measureItemsOf(unsized.slice(i, i + step), numbers, look);
      phase('first-measure', () => input.sizeCache.measure(layer, chunk.map((entry) => entry.item)));
      for (const { id, item } of chunk) {
        const size = input.sizeCache.get(item);
        if (size) sizes.set(id, size);
      }
      i += chunk.length;
      if (start !== undefined) step = nextMeasureStep(chunk.length, input.now!() - start);
      yield TOPICS_DONE + ((MEASURED - TOPICS_DONE) * i) / unsized.length;
    }
  }
  yield* within(build(), MEASURED, 1);
}
