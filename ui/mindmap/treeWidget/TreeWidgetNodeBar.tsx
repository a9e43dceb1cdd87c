import { viewTranslate } from '../../i18n';
import { NODE_BAR_BUTTONS, type NodeBarButton } from '../canvas/nodeBar';
import type { TreeWidget } from './renderer';

/** The translate key of each button's label. */
const LABEL_KEYS: Record<NodeBarButton, string> = {
  addChild: 'mobile.addChild',
  addSibling: 'mobile.addSibling',
  edit: 'mobile.editNode',
  delete: 'mobile.deleteNode',
};

type Topic = NonNullable<TreeWidget['currentNode']>;

/** What the bar needs of the renderer. */
export interface NodeBarRenderer {
  readonly currentNode: Topic | null | undefined;
  readonly nodeData: { id: string };
  findEle(id: string): Topic;
  selectNode(topic: Topic): void;
  addChild(topic: Topic): Promise<void>;
  insertSibling(where: 'after', topic: Topic): Promise<void>;
  beginEdit(topic: Topic): Promise<void>;
  removeNodes(topics: Topic[]): Promise<void>;
}

/**
 * Runs a bar button on the renderer: add, insert and edit act on the
 * current node, else on the root (then selected); delete only on a current
 * node other than the root.
 */
export function runNodeBarButton(renderer: NodeBarRenderer, button: NodeBarButton): void {
  const current = renderer.currentNode;
  if (button === 'delete') {
    if (current?.nodeObj.parent) void renderer.removeNodes([current]);
    return;
  }
  let target = current;
  if (!target) {
    target = renderer.findEle(renderer.nodeData.id);
    renderer.selectNode(target);
  }
  if (button === 'addChild') void renderer.addChild(target);
  else if (button === 'addSibling') void renderer.insertSibling('after', target);
  else void renderer.beginEdit(target);
}

/** The touch bar under the tree widget: add a child, add a sibling, edit, delete. */
export function TreeWidgetNodeBar({ renderer }: { renderer: NodeBarRenderer }) {
  const t = viewTranslate();
  return (
    <div className="mind-node-bar">
      {NODE_BAR_BUTTONS.map(({ button, icon }) => {
        const text = t(LABEL_KEYS[button]);
        return (
          <button
            key={button}
            type="button"
            className={button === 'delete' ? 'mind-node-btn mind-node-btn-danger' : 'mind-node-btn'}
            data-button={button}
            title={text}
            aria-label={text}
            onClick={() => runNodeBarButton(renderer, button)}
          >
            <span className="mind-node-icon" aria-hidden="true">
              {icon}
            </span>
            <span>{text}</span>
          </button>
        );
      })}
    </div>
  );
}
