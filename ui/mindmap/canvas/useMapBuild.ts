// When the map is built: at the mount and whenever the body or title changes
// (a large body's first build in slices, with its progress shown), and on
// request through the canvas's rebuild, which waits while a first build runs.
import { useLayoutEffect, useRef, useState, type RefObject } from 'react';
import { buildsInSlices, firstBuildSteps } from './firstBuild';
import { parseIntoModel } from './model';
import { phase } from './phaseMarks';
import { rebuildSteps, type RebuildHost } from './rebuildSteps';
import { runSliced, runToEnd } from './slicedJob';

/** What the builds need of the canvas. */
export interface MapBuildHost extends Omit<RebuildHost, 'built'> {
  /** Called with the record count after each build (the first may fit the map). */
  fitAfterBuild(count: number): void;
  /** Writes a waiting map edit before the body is read again. */
  flushWrite(): void;
  setError(error: string | null): void;
  /** The canvas's rebuild; pointed here at each render. */
  rebuild: RefObject<() => void>;
}

/** How far a large map's first build got (null when none runs), and when the last build handed its records on. */
export function useMapBuild(host: MapBuildHost) {
  const { model, props, sizes, sizeCache, html, layer, rebuild, flushWrite, setError } = host;
  // A large map's first build runs in slices (`firstBuildSteps`); meanwhile the pane shows how far it got.
  const [building, setBuilding] = useState<number | null>(null);
  const buildJob = useRef<(() => void) | null>(null);
  const rebuildWanted = useRef(false);
  const firstBuilt = useRef(false);
  // When the last rebuild handed its records on, until the canvas has drawn them.
  const rebuiltAt = useRef<number | null>(null);

  const steps = function* () {
    firstBuilt.current = true;
    yield* rebuildSteps({
      ...host,
      built(count) {
        rebuiltAt.current = performance.now();
        host.fitAfterBuild(count);
      },
    });
  };
  rebuild.current = () => {
    // While a large map's first build runs, the build waits until it is over.
    if (buildJob.current) {
      rebuildWanted.current = true;
      return;
    }
    runToEnd(steps());
  };

  useLayoutEffect(() => {
    flushWrite();
    const { markdown, title, foldedKeys } = props.current;
    if (!firstBuilt.current && buildsInSlices(markdown)) {
      const { direction, options, garden } = props.current;
      const input = {
        model,
        body: markdown,
        title,
        foldedKeys,
        sizes,
        sizeCache,
        html,
        look: { direction, options, flowers: garden !== undefined },
        layer: () => layer.current,
        now: () => performance.now(),
      };
      const finish = () => {
        buildJob.current = null;
        rebuildWanted.current = false;
        setBuilding(null);
      };
      setBuilding(0);
      const stop = runSliced(
        firstBuildSteps(input, steps),
        {
          onProgress: setBuilding,
          onDone() {
            const wanted = rebuildWanted.current;
            finish();
            if (wanted) rebuild.current();
          },
          onError: (e) => (finish(), setError(e instanceof Error ? e.message : String(e))),
        },
      );
      buildJob.current = stop;
      return () => {
        stop();
        buildJob.current = null;
      };
    }
    if (phase('parse', () => parseIntoModel(model, markdown, title, foldedKeys))) rebuild.current();
  }, [model, props.current.markdown, props.current.title, flushWrite]);

  return { building, rebuiltAt };
}
