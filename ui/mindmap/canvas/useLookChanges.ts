// After the mount, the map is built again when what it looks like changes:
// folds made outside the map, the direction (which fits the map again), the
// options that shape nodes and edges, read-only mode, the labels, and flower mode.
import { useEffect, useRef, type RefObject } from 'react';
import type { MindFlowCanvasProps } from './canvasProps';
import { applyOutsideFolds, type CanvasModel } from './model';

export function useLookChanges(props: MindFlowCanvasProps, model: CanvasModel, rebuild: RefObject<() => void>, fitNow: () => void): void {
  const mounted = useRef(false);
  useEffect(() => {
    if (mounted.current && props.foldedKeys && applyOutsideFolds(model, props.foldedKeys)) rebuild.current();
  }, [model, props.foldedKeys]);

  const { direction, options, labels, readOnly, garden } = props;
  const flowers = garden !== undefined;
  // Only a new direction lays the map out again: the fit function changes once the canvas is ready, which
  // would lay out and fit a large map a second time during its mount.
  const laidOutDirection = useRef(direction);
  useEffect(() => {
    if (!mounted.current || laidOutDirection.current === direction) return;
    laidOutDirection.current = direction;
    rebuild.current();
    requestAnimationFrame(fitNow);
  }, [direction, fitNow]);
  useEffect(() => {
    if (mounted.current) rebuild.current();
  }, [
    options.themeColor,
    options.colorful,
    options.circularDepth,
    options.hGap,
    options.vGap,
    options.edgeShape,
    options.structuredEdgeShape,
    options.fishboneAngle,
    readOnly,
    labels,
    flowers,
  ]);
  useEffect(() => {
    mounted.current = true;
  }, []);
}
