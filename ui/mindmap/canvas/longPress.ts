// Lifting a node with a long press on a touch screen. A finger on a node
// pans the canvas as on the background; held still for a moment, the node
// is lifted and the same finger drags it. The hand-over is a touch cancel
// (which ends the pan) followed by a fresh touch start on the node (which
// the canvas takes as the start of a node drag).

/** How long a finger must rest on a node before the node lifts. */
export const LONG_PRESS_MS = 450;
/** How far, in px from where it landed, a finger may stray before the press is off. */
export const LONG_PRESS_SLOP = 10;

/** What the press needs of a touch point. */
export interface TouchPoint {
  identifier: number;
  clientX: number;
  clientY: number;
}

/** What the press needs of a touch event. */
export interface PressEvent {
  target: EventTarget | null;
  touches: ArrayLike<TouchPoint>;
  changedTouches: ArrayLike<TouchPoint>;
  preventDefault(): void;
}

/** What the press needs of an element. */
export interface PressElement {
  classList: { add(name: string): void; remove(name: string): void; contains(name: string): boolean };
  closest(selector: string): PressElement | null;
  dispatchEvent(event: Event): boolean;
}

/** Makes the touch events the press dispatches; the browser's own by default. */
export interface TouchKit {
  /** A touch cancel that ends the finger's pan: no touches left, the point as changed. */
  cancel(target: PressElement, id: number, x: number, y: number): Event;
  /** A touch start of the finger at the point, on the touched element. */
  start(target: PressElement, id: number, x: number, y: number): Event;
}

/** The timer the press runs on; the window's by default. */
export interface PressClock {
  set(run: () => void, ms: number): unknown;
  clear(handle: unknown): void;
}

/** The node elements the canvas lets the user drag. */
const DRAGGABLE_NODE = '.react-flow__node.draggable';

function pointOf(list: ArrayLike<TouchPoint>, id: number): TouchPoint | null {
  for (let i = 0; i < list.length; i++) if (list[i]!.identifier === id) return list[i]!;
  return null;
}

/** The touch handling of one view, as handlers: `longPressDrag` puts them on the host element. */
export function createLongPress(onLongPress: () => void, kit: TouchKit, clock: PressClock) {
  let timer: unknown = null;
  let node: PressElement | null = null;
  let touched: PressElement | null = null;
  let finger = -1;
  let start = { x: 0, y: 0 };
  let current = { x: 0, y: 0 };
  let hadNopan = false;
  /** Set while the press dispatches its own events, so that it does not handle them again. */
  let dispatching = false;

  const restoreClasses = (element: PressElement) => {
    element.classList.remove('nodrag');
    if (hadNopan) element.classList.add('nopan');
  };

  const reset = () => {
    if (timer !== null) clock.clear(timer);
    timer = null;
    if (node) {
      restoreClasses(node);
      node.classList.remove('rf-lifted');
    }
    node = null;
    touched = null;
    finger = -1;
  };

  const dispatch = (target: PressElement, event: Event) => {
    dispatching = true;
    try {
      target.dispatchEvent(event);
    } finally {
      dispatching = false;
    }
  };

  const lift = () => {
    timer = null;
    if (!node || !touched || finger < 0) return;
    const { x, y } = current;
    dispatch(touched, kit.cancel(touched, finger, x, y));
    restoreClasses(node);
    node.classList.add('rf-lifted');
    dispatch(touched, kit.start(touched, finger, x, y));
    onLongPress();
  };

  return {
    touchStart(event: PressEvent) {
      if (dispatching) return;
      if (event.touches.length > 1) {
        reset();
        return;
      }
      const target = event.target as PressElement | null;
      const pressed = target?.closest?.(DRAGGABLE_NODE) ?? null;
      const point = event.changedTouches[0];
      if (!target || !pressed || !point || target.closest('.nodrag')) return;
      reset();
      node = pressed;
      touched = target;
      finger = point.identifier;
      start = { x: point.clientX, y: point.clientY };
      current = { ...start };
      hadNopan = pressed.classList.contains('nopan');
      pressed.classList.add('nodrag');
      pressed.classList.remove('nopan');
      timer = clock.set(lift, LONG_PRESS_MS);
    },
    touchMove(event: PressEvent) {
      if (dispatching || finger < 0) return;
      const point = pointOf(event.changedTouches, finger);
      if (!point) return;
      current = { x: point.clientX, y: point.clientY };
      if (timer !== null && Math.hypot(current.x - start.x, current.y - start.y) > LONG_PRESS_SLOP) reset();
    },
    touchEnd(event: PressEvent) {
      if (dispatching || finger < 0) return;
      if (pointOf(event.changedTouches, finger)) reset();
    },
    contextMenu(event: PressEvent) {
      if ((event.target as PressElement | null)?.closest?.('.react-flow__node')) event.preventDefault();
    },
    reset,
  };
}

/** Whether the webview can make touch events from script (WebKitGTK without a touch screen cannot). */
export function canConstructTouch(): boolean {
  try {
    if (typeof Touch !== 'function' || typeof TouchEvent !== 'function') return false;
    const point = new Touch({ identifier: 0, target: document.body, clientX: 0, clientY: 0 });
    new TouchEvent('touchstart', { touches: [point] });
    return true;
  } catch {
    return false;
  }
}

/** The browser's own touch events. */
export const browserTouchKit: TouchKit = {
  cancel(target, id, x, y) {
    const point = new Touch({ identifier: id, target: target as unknown as EventTarget, clientX: x, clientY: y });
    return new TouchEvent('touchcancel', { bubbles: true, cancelable: true, touches: [], targetTouches: [], changedTouches: [point] });
  },
  start(target, id, x, y) {
    const point = new Touch({ identifier: id, target: target as unknown as EventTarget, clientX: x, clientY: y });
    return new TouchEvent('touchstart', { bubbles: true, cancelable: true, touches: [point], targetTouches: [point], changedTouches: [point] });
  },
};

const windowClock: PressClock = {
  set: (run, ms) => window.setTimeout(run, ms),
  clear: (handle) => window.clearTimeout(handle as number),
};

/**
 * Lets a long press lift a node of the map inside `host` for dragging, and
 * keeps the webview's menu off the nodes. Does nothing when not `enabled`
 * or where touch events cannot be made. Returns the removal.
 */
export function longPressDrag(host: HTMLElement | null, enabled: boolean, onLongPress: () => void): () => void {
  if (!host || !enabled || !canConstructTouch()) return () => {};
  const press = createLongPress(onLongPress, browserTouchKit, windowClock);
  const options = { capture: true, passive: true } as const;
  const handlers: [string, (event: Event) => void][] = [
    ['touchstart', (e) => press.touchStart(e as unknown as PressEvent)],
    ['touchmove', (e) => press.touchMove(e as unknown as PressEvent)],
    ['touchend', (e) => press.touchEnd(e as unknown as PressEvent)],
    ['touchcancel', (e) => press.touchEnd(e as unknown as PressEvent)],
  ];
  for (const [type, handler] of handlers) host.addEventListener(type, handler, options);
  // The menu has to be preventable, so this one listener is not passive.
  const onMenu = (e: Event) => press.contextMenu(e as unknown as PressEvent);
  host.addEventListener('contextmenu', onMenu, { capture: true });
  return () => {
    press.reset();
    for (const [type, handler] of handlers) host.removeEventListener(type, handler, options);
    host.removeEventListener('contextmenu', onMenu, { capture: true });
  };
}
