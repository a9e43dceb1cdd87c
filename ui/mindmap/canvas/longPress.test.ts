import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { vibrateBriefly } from './haptic';
import { createLongPress, LONG_PRESS_MS, type PressElement, type PressEvent, type TouchKit, type TouchPoint } from './longPress';

/** An element with classes and a parent; `closest` understands class selectors such as ".a.b". */
class FakeElement implements PressElement {
  readonly classes: Set<string>;
  readonly sent: string[] = [];
  constructor(classes: string, readonly parent: FakeElement | null = null) {
    this.classes = new Set(classes.split(' ').filter(Boolean));
  }
  classList = {
    add: (name: string) => void this.classes.add(name),
    remove: (name: string) => void this.classes.delete(name),
    contains: (name: string) => this.classes.has(name),
  };
  closest(selector: string): FakeElement | null {
    const wanted = selector.split('.').filter(Boolean);
    for (let at: FakeElement | null = this; at; at = at.parent) if (wanted.every((c) => at!.classes.has(c))) return at;
    return null;
  }
  dispatchEvent(event: Event): boolean {
    this.sent.push(event.type);
    return true;
  }
}

const kit: TouchKit = {
  cancel: (_target, id, x, y) => Object.assign(new Event('touchcancel'), { detail: { id, x, y } }),
  start: (_target, id, x, y) => Object.assign(new Event('touchstart'), { detail: { id, x, y } }),
};

const touch = (identifier: number, clientX: number, clientY: number): TouchPoint => ({ identifier, clientX, clientY });

function press(target: FakeElement, touches: TouchPoint[], changed = touches): PressEvent & { prevented: boolean } {
  const event = {
    target: target as unknown as EventTarget,
    touches,
    changedTouches: changed,
    prevented: false,
    preventDefault() {
      event.prevented = true;
    },
  };
  return event;
}

let node: FakeElement;
let body: FakeElement;
let lifts: number;
let handlers: ReturnType<typeof createLongPress>;

beforeEach(() => {
  vi.useFakeTimers();
  node = new FakeElement('react-flow__node draggable nopan');
  body = new FakeElement('rf-mind-body', new FakeElement('rf-mind-node', node));
  lifts = 0;
  handlers = createLongPress(() => (lifts += 1), kit, { set: (run, ms) => setTimeout(run, ms), clear: (h) => clearTimeout(h as number) });
});

afterEach(() => {
  vi.useRealTimers();
});

describe('a long press on a node', () => {
  it('pans until it lifts: the node cannot be dragged yet and lets the canvas pan', () => {
    handlers.touchStart(press(body, [touch(3, 100, 100)]));
    expect([...node.classes].sort()).toEqual(['draggable', 'nodrag', 'react-flow__node']);
    vi.advanceTimersByTime(LONG_PRESS_MS - 1);
    expect(lifts).toBe(0);
    expect(body.sent).toEqual([]);
  });

  it('a still finger lifts the node at 450 ms and hands it to the canvas drag', () => {
    handlers.touchStart(press(body, [touch(3, 100, 100)]));
    handlers.touchMove(press(body, [touch(3, 104, 106)]));
    vi.advanceTimersByTime(LONG_PRESS_MS);
    expect(lifts).toBe(1);
    expect(body.sent).toEqual(['touchcancel', 'touchstart']);
    expect([...node.classes].sort()).toEqual(['draggable', 'nopan', 'react-flow__node', 'rf-lifted']);
    // The finger then drags; lifting it ends the lift.
    handlers.touchMove(press(body, [touch(3, 200, 260)]));
    expect(node.classes.has('rf-lifted')).toBe(true);
    handlers.touchEnd(press(body, [], [touch(3, 200, 260)]));
    expect([...node.classes].sort()).toEqual(['draggable', 'nopan', 'react-flow__node']);
  });

  it.each<[string, (h: typeof handlers) => void]>([
    ['a finger that moves 11 px within 450 ms', (h) => h.touchMove(press(body, [touch(3, 111, 100)]))],
    ['a diagonal of just over 10 px', (h) => h.touchMove(press(body, [touch(3, 108, 106.1)]))],
    ['a second finger', (h) => h.touchStart(press(body, [touch(3, 100, 100), touch(4, 300, 300)], [touch(4, 300, 300)]))],
    ['a finger lifted early', (h) => h.touchEnd(press(body, [], [touch(3, 100, 100)]))],
  ])('%s never lifts, and the node is as before', (_name, interrupt) => {
    handlers.touchStart(press(body, [touch(3, 100, 100)]));
    vi.advanceTimersByTime(200);
    interrupt(handlers);
    vi.advanceTimersByTime(2 * LONG_PRESS_MS);
    expect(lifts).toBe(0);
    expect(body.sent).toEqual([]);
    expect([...node.classes].sort()).toEqual(['draggable', 'nopan', 'react-flow__node']);
  });

  it('another finger moving or lifting does not disturb the press', () => {
    handlers.touchStart(press(body, [touch(3, 100, 100)]));
    handlers.touchMove(press(body, [touch(3, 100, 100), touch(9, 400, 400)], [touch(9, 400, 400)]));
    handlers.touchEnd(press(body, [touch(3, 100, 100)], [touch(9, 400, 400)]));
    vi.advanceTimersByTime(LONG_PRESS_MS);
    expect(lifts).toBe(1);
  });

  it('a new press after a reset starts its own 450 ms', () => {
    handlers.touchStart(press(body, [touch(3, 100, 100)]));
    vi.advanceTimersByTime(300);
    handlers.touchEnd(press(body, [], [touch(3, 100, 100)]));
    handlers.touchStart(press(body, [touch(5, 100, 100)]));
    vi.advanceTimersByTime(300);
    expect(lifts).toBe(0);
    vi.advanceTimersByTime(LONG_PRESS_MS - 300);
    expect(lifts).toBe(1);
  });

  it('does not handle the touch events it dispatches itself', () => {
    const echoing = new FakeElement('rf-mind-body', node);
    echoing.dispatchEvent = (event: Event) => {
      echoing.sent.push(event.type);
      // The canvas sees the events on their way: they come back through the press's own listeners.
      if (event.type === 'touchstart') handlers.touchStart(press(echoing, [touch(3, 100, 100)]));
      else handlers.touchEnd(press(echoing, [], [touch(3, 100, 100)]));
      return true;
    };
    handlers.touchStart(press(echoing, [touch(3, 100, 100)]));
    vi.advanceTimersByTime(LONG_PRESS_MS);
    expect(echoing.sent).toEqual(['touchcancel', 'touchstart']);
    expect(node.classes.has('rf-lifted')).toBe(true);
  });
});

describe('touches that stay ordinary canvas touches', () => {
  it.each<[string, () => FakeElement]>([
    ['the background', () => new FakeElement('react-flow__pane')],
    ['a node the canvas does not let drag (the root)', () => new FakeElement('rf-mind-body', new FakeElement('react-flow__node selectable'))],
    ['an open editor inside a node', () => new FakeElement('rf-mind-edit nodrag nopan', node)],
  ])('%s', (_name, make) => {
    const target = make();
    handlers.touchStart(press(target, [touch(1, 0, 0)]));
    vi.advanceTimersByTime(2 * LONG_PRESS_MS);
    expect(lifts).toBe(0);
    expect([...node.classes].sort()).toEqual(['draggable', 'nopan', 'react-flow__node']);
  });

  it('the webview menu is kept off nodes only', () => {
    const onNode = press(body, []);
    const onPane = press(new FakeElement('react-flow__pane'), []);
    handlers.contextMenu(onNode);
    handlers.contextMenu(onPane);
    expect([onNode.prevented, onPane.prevented]).toEqual([true, false]);
  });
});

describe('the lift pulse', () => {
  it('vibrates 15 ms where the webview can', () => {
    const vibrate = vi.fn(() => true);
    vibrateBriefly({ vibrate });
    expect(vibrate.mock.calls).toEqual([[15]]);
  });

  it.each<[string, Pick<Navigator, 'vibrate'> | undefined]>([
    ['no navigator', undefined],
    ['a vibration that throws', { vibrate: () => { throw new Error('refused'); } }],
  ])('gives no pulse and no error with %s', (_name, nav) => {
    expect(() => vibrateBriefly(nav)).not.toThrow();
  });
});
