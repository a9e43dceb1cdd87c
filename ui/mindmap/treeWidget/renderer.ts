// The tree-widget renderer as the view creates it, and the few operations
// the view needs beyond the renderer's own.
import MindElixir, { type MindElixirInstance, type NodeObj } from 'mind-elixir';
import 'mind-elixir/style.css';
import type { MindNode } from '../../document';
import { MAX_ZOOM, MIN_ZOOM } from './panZoom';
import { treeWidgetTheme } from './theme';

/** A tree-widget renderer instance. */
export type TreeWidget = MindElixirInstance;

/** The renderer's direction for a map direction: left, right, else both sides. */
export function treeWidgetDirection(direction: string): 0 | 1 | 2 {
  if (direction === 'left') return MindElixir.LEFT;
  if (direction === 'right') return MindElixir.RIGHT;
  return MindElixir.SIDE;
}

function ignoreWheel(): void {}

/**
 * A renderer on `container` (a div): editing on, its own undo and wheel
 * off, area selection on the secondary button (the primary one pans), the
 * zoom range of the view, and topics drawn by `topicHtml`.
 */
export function createTreeWidget(container: HTMLDivElement, direction: string, accent: string, topicHtml: (node: MindNode) => string): TreeWidget {
  const widget = new MindElixir({
    el: container,
    direction: treeWidgetDirection(direction),
    theme: treeWidgetTheme(accent),
    editable: true,
    allowUndo: false,
    mouseSelectionButton: 2,
    handleWheel: ignoreWheel,
    scaleMin: MIN_ZOOM,
    scaleMax: MAX_ZOOM,
    markdown: (_topic, node) => topicHtml(node as NodeObj as unknown as MindNode),
  });
  // The renderer makes its element relative; the style sheet places the host.
  container.style.removeProperty('position');
  drawLinesHidden(widget, container);
  return widget;
}

/** The class under which the line layers are out of the layout while the renderer draws them. */
export const DRAWING_LINES_CLASS = 'ql-drawing-lines';

/**
 * The renderer draws its lines by reading each topic's place and adding a
 * path at once, in turn: every added path makes the next read lay the whole
 * map out again (seconds for a large map in WebKitGTK). While it draws, the
 * line layers (placed absolutely, so no topic moves) are taken out of the
 * layout, and the map is laid out once.
 */
function drawLinesHidden(widget: TreeWidget, container: HTMLElement): void {
  const draw = widget.linkDiv;
  widget.linkDiv = function (this: TreeWidget, ...args: Parameters<TreeWidget['linkDiv']>) {
    container.classList.add(DRAWING_LINES_CLASS);
    try {
      draw.apply(this, args);
    } finally {
      container.classList.remove(DRAWING_LINES_CLASS);
    }
  };
}

/** The tree the renderer shows and edits now. */
export function shownRoot(widget: TreeWidget): MindNode {
  return widget.nodeData as unknown as MindNode;
}

/**
 * Shows `root` (a new tree, or the shown one changed) keeping pan and zoom.
 * The renderer takes the nodes themselves: its own refresh with data would
 * copy them through JSON, which the parent links it keeps make impossible.
 */
export function showTree(widget: TreeWidget, root: MindNode): void {
  widget.nodeData = root as unknown as NodeObj;
  widget.refresh();
}
