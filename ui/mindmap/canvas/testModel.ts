// Canvas models for tests: one parsed from a body, node lookup by topic, and
// node actions that do nothing.
import { createCanvasModel, parseIntoModel, type CanvasModel } from './model';
import type { MindNodeActions } from './records';

/** A canvas model holding `body` parsed under the title "Title". */
export function modelOf(body: string): CanvasModel {
  const model = createCanvasModel();
  parseIntoModel(model, body, 'Title');
  return model;
}

/** The id of the first node whose topic is `topic`; throws when there is none. */
export function idOf(model: CanvasModel, topic: string): string {
  for (const [id, node] of model.index) if (node.topic === topic) return id;
  throw new Error(`no node ${topic}`);
}

const noop = () => {};

/** Node actions that do nothing, for records built outside a canvas. */
export const idleActions: MindNodeActions = {
  onToggle: noop,
  onCheck: noop,
  onRename: noop,
  onOpenLink: noop,
  onAnchor: noop,
  onMeasure: noop,
  registerFlush: () => noop,
  onEditEnd: noop,
};
