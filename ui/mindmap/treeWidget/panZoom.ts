// The tree widget's own pointer handling: panning with the primary button on
// empty paper or the middle button anywhere, wheel zoom around the pointer,
// and the clicks inside topics the renderer must not see (task boxes, and
// links and anchor references with Ctrl or Cmd held).
import { openLink as openAppLink } from '../../app/files/links';
import type { MindNode, TaskState } from '../../document';

/** The zoom range of the tree widget. */
export const MIN_ZOOM = 0.2;
export const MAX_ZOOM = 4;
/** The zoom change of one wheel notch. */
export const WHEEL_FACTOR = 1.12;
/** How far (|dx| + |dy|, px) a press moves before it pans. */
export const PAN_THRESHOLD = 3;

/** What the pan and zoom handling needs of the renderer. */
export interface PanZoomRenderer {
  /** The current zoom. */
  readonly scaleVal: number;
  /** Moves the map by (dx, dy) px. */
  move(dx: number, dy: number): unknown;
  /** Zooms to `value` around a point in window coordinates. */
  scale(value: number, around: { x: number; y: number }): void;
}

/** The zoom after one wheel notch (upwards for a negative delta) from `current`, within the range; null when it stays. */
export function wheelZoom(current: number, deltaY: number): number | null {
  const factor = deltaY < 0 ? WHEEL_FACTOR : 1 / WHEEL_FACTOR;
  const next = Math.min(MAX_ZOOM, Math.max(MIN_ZOOM, current * factor));
  return next === current ? null : next;
}

/** A task box click: done becomes todo, every other state done. */
export function toggledTask(state: TaskState): TaskState {
  return state === 'done' ? 'todo' : 'done';
}

/** Elements a primary-button press on which belongs to the renderer: topics, expanders, the editing box and the renderer's controls. */
const NOT_PAPER = 'me-tpc, me-epd, #input-box, .mind-elixir-toolbar, .context-menu';

const MIDDLE = 1;
const PRIMARY = 0;

type TopicElement = HTMLElement & { nodeObj?: MindNode };

function closestIn(container: HTMLElement, target: EventTarget | null, selector: string): HTMLElement | null {
  const found = target instanceof Element ? target.closest<HTMLElement>(selector) : null;
  return found && container.contains(found) ? found : null;
}

/**
 * Pans, zooms and catches clicks on `container`, the renderer's host. A
 * task box click changes the node's task and calls `scheduleWriteBack`;
 * a Ctrl/Cmd click on an anchor reference calls `onAnchor` with its id and
 * one on a link `openLink` with its address. Touch is left to the renderer,
 * which pans and pinches by itself. Returns the detach.
 */
export function attachTreeWidgetPanZoom(
  renderer: PanZoomRenderer,
  container: HTMLElement,
  scheduleWriteBack: () => void,
  onAnchor: (id: string) => void,
  openLink: (href: string) => void = (href) => void openAppLink(href),
): () => void {
  let press: { pointerId: number; startX: number; startY: number; lastX: number; lastY: number; panning: boolean } | null = null;

  const onPointerDown = (event: PointerEvent) => {
    if (event.pointerType === 'touch') return;
    const middle = event.button === MIDDLE;
    if (!middle && (event.button !== PRIMARY || closestIn(container, event.target, NOT_PAPER))) return;
    if (middle) event.preventDefault();
    press = { pointerId: event.pointerId, startX: event.clientX, startY: event.clientY, lastX: event.clientX, lastY: event.clientY, panning: false };
  };

  const onPointerMove = (event: PointerEvent) => {
    if (!press || event.pointerId !== press.pointerId) return;
    if (!press.panning) {
      if (Math.abs(event.clientX - press.startX) + Math.abs(event.clientY - press.startY) < PAN_THRESHOLD) return;
      press.panning = true;
      container.classList.add('panning');
      try {
        container.setPointerCapture(event.pointerId);
      } catch {
        // The pan goes on without the capture: the window still hears the moves.
      }
    }
    const dx = event.clientX - press.lastX;
    const dy = event.clientY - press.lastY;
    press.lastX = event.clientX;
    press.lastY = event.clientY;
    if (dx !== 0 || dy !== 0) renderer.move(dx, dy);
  };

  const onPointerUp = (event: PointerEvent) => {
    if (!press || event.pointerId !== press.pointerId) return;
    press = null;
    container.classList.remove('panning');
    try {
      if (container.hasPointerCapture(event.pointerId)) container.releasePointerCapture(event.pointerId);
    } catch {
      // Nothing is held any more.
    }
  };

  const onWheel = (event: WheelEvent) => {
    event.preventDefault();
    const next = wheelZoom(renderer.scaleVal, event.deltaY);
    if (next !== null) renderer.scale(next, { x: event.clientX, y: event.clientY });
  };

  const onClick = (event: MouseEvent) => {
    const box = closestIn(container, event.target, '.md-check');
    if (box) {
      event.preventDefault();
      event.stopPropagation();
      const node = (box.closest('me-tpc') as TopicElement | null)?.nodeObj;
      const task = node?.metadata?.task;
      if (!node?.metadata || !task) return;
      const next = toggledTask(task);
      node.metadata.task = next;
      box.className = `md-check md-check--${next}`;
      box.setAttribute('aria-checked', String(next === 'done'));
      scheduleWriteBack();
      return;
    }
    if (!event.ctrlKey && !event.metaKey) return;
    const link = closestIn(container, event.target, '.md-link[data-href]');
    if (link) {
      event.preventDefault();
      event.stopPropagation();
      openLink(link.dataset.href!);
      return;
    }
    const anchor = closestIn(container, event.target, '.md-anchor[data-anchor]');
    if (anchor) {
      event.preventDefault();
      event.stopPropagation();
      onAnchor(anchor.dataset.anchor!);
    }
  };

  container.addEventListener('pointerdown', onPointerDown);
  window.addEventListener('pointermove', onPointerMove);
  window.addEventListener('pointerup', onPointerUp);
  window.addEventListener('pointercancel', onPointerUp);
  container.addEventListener('wheel', onWheel, { passive: false });
  container.addEventListener('click', onClick, true);
  return () => {
    container.removeEventListener('pointerdown', onPointerDown);
    window.removeEventListener('pointermove', onPointerMove);
    window.removeEventListener('pointerup', onPointerUp);
    window.removeEventListener('pointercancel', onPointerUp);
    container.removeEventListener('wheel', onWheel);
    container.removeEventListener('click', onClick, true);
    container.classList.remove('panning');
  };
}
