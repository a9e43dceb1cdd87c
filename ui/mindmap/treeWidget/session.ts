// One mounted tree-widget map: loads the body into the renderer, writes the
// renderer's edits back 150 ms after the last one, keeps folds in step with
// the store both ways, and decorates the topics. No React here.
import { openLink } from '../../app/files/links';
import type { AppState } from '../../app/store';
import {
  applyFoldedKeys,
  collectFoldedKeys,
  markdownToMindTree,
  mindTreeToMarkdown,
  pathToAnchor,
  type MindNode,
} from '../../document';
import { landingPlaces, treesDiffer } from '../canvas/followText';
import { guardedWriters, mindTitleFor } from '../canvas/hostValues';
import { NodeHtmlCache } from '../canvas/nodeHtml';
import { renderPendingMermaid } from '../diagramSlot';
import { guardComposingEnter } from './composition';
import { decorateTopics } from './decorate';
import { attachTreeWidgetPanZoom } from './panZoom';
import { createTreeWidget, showTree, shownRoot, type TreeWidget } from './renderer';
import { createWriteBack, WRITE_BACK_DELAY, type WriteBackTimers } from './writeBack';

/** The store fields the tree widget reads. */
export type TreeWidgetState = Pick<
  AppState,
  | 'markdown'
  | 'filePath'
  | 'themeColor'
  | 'mindDirection'
  | 'revision'
  | 'circularBorderDepth'
  | 'mindNodeNumbers'
  | 'maxHeadingLevel'
  | 'editorListIndent'
  | 'foldedKeys'
  | 'setMarkdown'
  | 'setFoldedKeys'
>;

/** What the tree widget needs of the store. */
export interface TreeWidgetStore {
  getState(): TreeWidgetState;
  subscribe(listener: (state: TreeWidgetState, previous: TreeWidgetState) => void): () => void;
}

/** What a session is handed besides the store. */
export interface TreeWidgetServices {
  /** Where the pending write-back's flush is registered for the life of the view. */
  registerFlush(flush: () => void): () => void;
  /** Registers the renderer for image export; null when it goes away. */
  setExportMap(widget: TreeWidget | null): void;
  openLink?(href: string): void;
  timers?: WriteBackTimers;
}

/** A mounted tree widget and its teardown. */
export interface TreeWidgetSession {
  widget: TreeWidget;
  teardown(): void;
}

/** The nodes of a tree, in no particular order. */
function allNodes(root: MindNode): MindNode[] {
  const nodes: MindNode[] = [];
  const pending = [root];
  while (pending.length > 0) {
    const node = pending.pop()!;
    nodes.push(node);
    pending.push(...(node.children ?? []));
  }
  return nodes;
}

/** Shows the store's document as a tree-widget map on `container` until the teardown. */
export function mountTreeWidget(container: HTMLDivElement, store: TreeWidgetStore, services: TreeWidgetServices): TreeWidgetSession {
  const initial = store.getState();
  const title = mindTitleFor(initial.filePath);
  const revision = initial.revision;
  const writers = guardedWriters(store, revision);
  const html = new NodeHtmlCache();
  const widget = createTreeWidget(container, initial.mindDirection, initial.themeColor, (node) => html.htmlOf(node));
  const root = () => shownRoot(widget);

  const parse = (body: string): MindNode => {
    const tree = markdownToMindTree(body, title).nodeData;
    applyFoldedKeys(tree, store.getState().foldedKeys);
    html.prime(allNodes(tree));
    return tree;
  };

  let lastBody = initial.markdown;
  widget.init({ nodeData: parse(lastBody) as never });
  widget.toCenter();
  services.setExportMap(widget);

  const decorate = () => {
    const { circularBorderDepth, mindNodeNumbers } = store.getState();
    decorateTopics(container, root(), { circularDepth: circularBorderDepth, numbers: mindNodeNumbers });
  };

  let layoutFrame: number | null = null;
  const scheduleLayout = () => {
    if (layoutFrame !== null) return;
    layoutFrame = requestAnimationFrame(() => {
      layoutFrame = null;
      widget.layout();
      widget.linkDiv();
    });
  };
  const renderDiagrams = () => {
    void renderPendingMermaid(container).then((drew) => {
      if (drew) scheduleLayout();
    });
  };

  // When the text just written reads back as another tree (a heading dropped among list items), the map shows
  // that tree, the selected topic where it landed; not while a topic is being edited, whose commit writes again.
  const followText = (body: string) => {
    if (container.querySelector('#input-box')) return;
    const shown = root();
    const parsed = parse(body);
    if (!treesDiffer(shown, parsed)) return;
    const selected = widget.currentNode?.nodeObj as MindNode | undefined;
    const landed = selected ? landingPlaces(shown, parsed).get(selected) : undefined;
    showTree(widget, parsed);
    decorate();
    if (!landed) return;
    try {
      widget.selectNode(widget.findEle(landed.id));
    } catch {
      // A topic that is not drawn (inside a fold) stays unselected.
    }
  };

  const write = () => {
    const { maxHeadingLevel, editorListIndent } = store.getState();
    let body: string;
    try {
      body = mindTreeToMarkdown(root(), { maxHeadingLevel, listIndent: editorListIndent });
    } catch (error) {
      console.warn('The map could not be written into the document:', error instanceof Error ? error.message : error);
      return;
    }
    lastBody = body;
    followText(body);
    writers.onChange(body);
    writers.onFoldedKeysChange(collectFoldedKeys(root()));
  };
  const writeBack = createWriteBack(write, services.registerFlush, WRITE_BACK_DELAY, services.timers);

  const reportFolds = () => writers.onFoldedKeysChange(collectFoldedKeys(root()));
  const onOperation = (operation: { name: string }) => {
    // Opening the editing box changes nothing yet; its commit comes as its own operation.
    if (operation.name !== 'beginEdit') writeBack.schedule();
  };
  widget.bus.addListener('operation', onOperation);
  widget.bus.addListener('expandNode', reportFolds);

  const revealAnchor = (anchorId: string) => {
    const path = pathToAnchor(root(), anchorId);
    if (!path) return;
    let opened = false;
    for (const node of path.slice(0, -1)) {
      if (node.expanded === false) {
        node.expanded = true;
        opened = true;
      }
    }
    if (opened) {
      showTree(widget, root());
      decorate();
      reportFolds();
    }
    try {
      const element = widget.findEle(path[path.length - 1]!.id);
      widget.selectNode(element);
      widget.scrollIntoView(element, true);
    } catch {
      // A target that cannot be shown is simply not selected.
    }
  };

  decorate();
  // The map was laid out as it loaded: a layout follows only once diagrams change the topics' sizes.
  renderDiagrams();
  const observer = new MutationObserver(() => {
    decorate();
    renderDiagrams();
  });
  observer.observe(container, { childList: true, subtree: true });

  const endSubscription = store.subscribe((state, previous) => {
    if (state.markdown !== previous.markdown && state.markdown !== lastBody) {
      lastBody = state.markdown;
      showTree(widget, parse(state.markdown));
      decorate();
    } else if (state.foldedKeys !== previous.foldedKeys && applyFoldedKeys(root(), state.foldedKeys)) {
      showTree(widget, root());
      decorate();
    }
  });
  const detachPanZoom = attachTreeWidgetPanZoom(widget, container, () => writeBack.schedule(), revealAnchor, services.openLink ?? ((href) => void openLink(href)));
  const detachGuard = guardComposingEnter(container);

  return {
    widget,
    teardown() {
      writeBack.dispose(store.getState().revision === revision);
      if (layoutFrame !== null) cancelAnimationFrame(layoutFrame);
      observer.disconnect();
      endSubscription();
      widget.bus.removeListener('operation', onOperation);
      widget.bus.removeListener('expandNode', reportFolds);
      detachPanZoom();
      detachGuard();
      services.setExportMap(null);
      widget.destroy();
    },
  };
}
