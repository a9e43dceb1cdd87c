// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { MindNode, TaskState } from '../../document';
import { attachTreeWidgetPanZoom, MAX_ZOOM, MIN_ZOOM, toggledTask, wheelZoom } from './panZoom';

describe('wheelZoom', () => {
  it.each([
    [1, -100, 1.12],
    [1, 100, 1 / 1.12],
    [3.9, -1, MAX_ZOOM],
    [MAX_ZOOM, -1, null],
    [0.21, 3, MIN_ZOOM],
    [MIN_ZOOM, 3, null],
    [MIN_ZOOM, -3, MIN_ZOOM * 1.12],
  ])('at %d a notch of %d gives %s', (current, delta, expected) => {
    const next = wheelZoom(current, delta);
    if (expected === null) expect(next).toBeNull();
    else expect(next).toBeCloseTo(expected, 12);
  });
});

describe('toggledTask', () => {
  it.each<[TaskState, TaskState]>([
    ['done', 'todo'],
    ['todo', 'done'],
    ['doing', 'done'],
    ['cancelled', 'done'],
    ['review', 'done'],
    ['important', 'done'],
  ])('%s → %s', (from, to) => expect(toggledTask(from)).toBe(to));
});

type Topic = HTMLElement & { nodeObj?: MindNode };

function topicWith(html: string, node: MindNode): Topic {
  const topic = document.createElement('me-tpc') as Topic;
  topic.nodeObj = node;
  topic.innerHTML = `<span class="text">${html}</span>`;
  return topic;
}

function pointer(type: string, init: { button?: number; x?: number; y?: number; pointerType?: string }): PointerEvent {
  return new PointerEvent(type, { bubbles: true, cancelable: true, pointerId: 7, button: init.button ?? 0, clientX: init.x ?? 0, clientY: init.y ?? 0, pointerType: init.pointerType ?? 'mouse' });
}

describe('attachTreeWidgetPanZoom', () => {
  let host: HTMLElement;
  let paper: HTMLElement;
  let topic: Topic;
  let node: MindNode;
  const renderer = { scaleVal: 1, move: vi.fn(), scale: vi.fn() };
  const schedule = vi.fn();
  const onAnchor = vi.fn();
  const openLink = vi.fn();
  let detach: () => void;

  beforeEach(() => {
    vi.clearAllMocks();
    renderer.scaleVal = 1;
    node = { id: 'me1', topic: 'Task', children: [], metadata: { kind: 'list', level: 0, content: '', task: 'doing' } };
    host = document.createElement('div');
    paper = document.createElement('div');
    paper.className = 'map-container';
    topic = topicWith(
      '<span class="md-check md-check--doing" aria-checked="false"></span><span class="md-link" data-href="https://x.test/">x</span><span class="md-anchor" data-anchor="a1">a</span>',
      node,
    );
    paper.appendChild(topic);
    host.appendChild(paper);
    document.body.appendChild(host);
    host.setPointerCapture = vi.fn();
    host.releasePointerCapture = vi.fn();
    host.hasPointerCapture = vi.fn(() => true);
    detach = attachTreeWidgetPanZoom(renderer, host, schedule, onAnchor, openLink);
  });
  afterEach(() => {
    detach();
    host.remove();
  });

  it('pans a primary press on paper once it has moved 3 px, by each move since the last', () => {
    paper.dispatchEvent(pointer('pointerdown', { x: 10, y: 10 }));
    window.dispatchEvent(pointer('pointermove', { x: 11, y: 11 }));
    expect(renderer.move).not.toHaveBeenCalled();
    expect(host.classList.contains('panning')).toBe(false);
    window.dispatchEvent(pointer('pointermove', { x: 12, y: 11 }));
    expect(renderer.move.mock.calls).toEqual([[2, 1]]);
    expect(host.classList.contains('panning')).toBe(true);
    expect(host.setPointerCapture).toHaveBeenCalledWith(7);
    window.dispatchEvent(pointer('pointermove', { x: 20, y: 5 }));
    expect(renderer.move.mock.calls).toEqual([
      [2, 1],
      [8, -6],
    ]);
    window.dispatchEvent(pointer('pointerup', { x: 20, y: 5 }));
    expect(host.classList.contains('panning')).toBe(false);
    expect(host.releasePointerCapture).toHaveBeenCalledWith(7);
    window.dispatchEvent(pointer('pointermove', { x: 40, y: 40 }));
    expect(renderer.move).toHaveBeenCalledTimes(2);
  });

  it.each([
    ['a primary press on a topic', () => topic, 0, false],
    ['a middle press on a topic', () => topic, 1, true],
    ['a secondary press on paper', () => paper, 2, false],
    ['a middle press on paper', () => paper, 1, true],
  ])('%s pans: %s', (_, target, button, pans) => {
    const down = pointer('pointerdown', { button, x: 0, y: 0 });
    target().dispatchEvent(down);
    window.dispatchEvent(pointer('pointermove', { x: 5, y: 0 }));
    expect(renderer.move).toHaveBeenCalledTimes(pans ? 1 : 0);
    expect(down.defaultPrevented).toBe(button === 1);
    window.dispatchEvent(pointer('pointerup', {}));
  });

  it('leaves touch to the renderer', () => {
    paper.dispatchEvent(pointer('pointerdown', { pointerType: 'touch' }));
    window.dispatchEvent(pointer('pointermove', { x: 50, y: 0, pointerType: 'touch' }));
    expect(renderer.move).not.toHaveBeenCalled();
  });

  it('keeps panning when the capture fails', () => {
    host.setPointerCapture = () => {
      throw new DOMException('no such pointer', 'NotFoundError');
    };
    paper.dispatchEvent(pointer('pointerdown', {}));
    window.dispatchEvent(pointer('pointermove', { x: 4, y: 0 }));
    expect(renderer.move.mock.calls).toEqual([[4, 0]]);
    window.dispatchEvent(pointer('pointerup', {}));
  });

  it('zooms around the pointer and stops the page scrolling', () => {
    renderer.scaleVal = 3.9;
    const wheel = new WheelEvent('wheel', { deltaY: -100, clientX: 30, clientY: 40, cancelable: true, bubbles: true });
    paper.dispatchEvent(wheel);
    expect(wheel.defaultPrevented).toBe(true);
    expect(renderer.scale).toHaveBeenCalledWith(MAX_ZOOM, { x: 30, y: 40 });
    renderer.scaleVal = MAX_ZOOM;
    paper.dispatchEvent(new WheelEvent('wheel', { deltaY: -100, cancelable: true, bubbles: true }));
    expect(renderer.scale).toHaveBeenCalledTimes(1);
  });

  it('turns a doing task box done and back to todo, each time scheduling a write and keeping the click from the renderer', () => {
    const box = topic.querySelector<HTMLElement>('.md-check')!;
    const seen = vi.fn();
    topic.addEventListener('click', seen);
    for (const [state, checked] of [
      ['done', 'true'],
      ['todo', 'false'],
    ]) {
      const click = new MouseEvent('click', { bubbles: true, cancelable: true });
      box.dispatchEvent(click);
      expect(click.defaultPrevented).toBe(true);
      expect(node.metadata!.task).toBe(state);
      expect([box.className, box.getAttribute('aria-checked')]).toEqual([`md-check md-check--${state}`, checked]);
    }
    expect(schedule).toHaveBeenCalledTimes(2);
    expect(seen).not.toHaveBeenCalled();
  });

  it('only stops a task box click on a node without a task', () => {
    delete node.metadata!.task;
    const box = topic.querySelector<HTMLElement>('.md-check')!;
    const click = new MouseEvent('click', { bubbles: true, cancelable: true });
    box.dispatchEvent(click);
    expect(click.defaultPrevented).toBe(true);
    expect(box.className).toBe('md-check md-check--doing');
    expect(schedule).not.toHaveBeenCalled();
  });

  it.each([
    ['.md-link', { ctrlKey: true }, [openLink, 'https://x.test/']],
    ['.md-link', { metaKey: true }, [openLink, 'https://x.test/']],
    ['.md-anchor', { ctrlKey: true }, [onAnchor, 'a1']],
    ['.md-link', {}, null],
    ['.md-anchor', {}, null],
  ] as const)('a click on %s with %o calls %s', (selector, keys, expected) => {
    const click = new MouseEvent('click', { bubbles: true, cancelable: true, ...keys });
    topic.querySelector(selector)!.dispatchEvent(click);
    if (expected) {
      const [called, argument] = expected;
      expect(called).toHaveBeenCalledWith(argument);
    }
    expect(openLink.mock.calls.length + onAnchor.mock.calls.length).toBe(expected ? 1 : 0);
    expect(click.defaultPrevented).toBe(expected !== null);
  });

  it('hears nothing once detached', () => {
    detach();
    paper.dispatchEvent(pointer('pointerdown', {}));
    window.dispatchEvent(pointer('pointermove', { x: 9, y: 0 }));
    paper.dispatchEvent(new WheelEvent('wheel', { deltaY: -1, bubbles: true }));
    expect(renderer.move).not.toHaveBeenCalled();
    expect(renderer.scale).not.toHaveBeenCalled();
    detach = () => {};
  });
});
