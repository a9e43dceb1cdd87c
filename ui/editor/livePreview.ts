// The live preview: Markdown shown as rendered text, with the markup back
// where the user edits. Rebuilt on edits, scrolling, selection, docs mode,
// a new document path and whenever the background parse has advanced.
import { syntaxTree } from '@codemirror/language';
import type { Extension } from '@codemirror/state';
import { Decoration, EditorView, ViewPlugin, type DecorationSet, type ViewUpdate } from '@codemirror/view';
import { codeBlockWidgetField, tableWidgetField } from './blockWidgets';
import { blockWidgetStops } from './blockWidgetStops';
import { docsModeEffect, docsModeField, isDocsMode } from './docsMode';
import { documentPathField } from './documentPath';
import { buildLivePreviewDecorations } from './livePreviewDecorations';
import { anchorLinkTarget } from '../document';
import { jumpToAnchor } from './anchors';
import { openLink } from '../app/files/links';
import { showFileContextMenu } from '../host/fileMenu';
import { fileLinkPathAtCoords, jumpToHeadingSlug, linkTargetAtCoords } from './linkTargets';
import { openEditorContextMenu } from './contextMenuSlot';
import { openLinkDialogAt } from './linkDialogStore';
import { taskToggleChange } from './taskToggle';
import { celebrateCheckbox } from './celebrate';

class LivePreviewView {
  deco: DecorationSet;
  atomic: DecorationSet;
  constructor(view: EditorView) {
    ({ deco: this.deco, atomic: this.atomic } = this.build(view));
  }
  update(update: ViewUpdate): void {
    const docsChanged = update.transactions.some((tr) => tr.effects.some((e) => e.is(docsModeEffect)));
    const parsed = syntaxTree(update.startState) !== syntaxTree(update.state);
    const moved = update.startState.field(documentPathField, false) !== update.state.field(documentPathField, false);
    if (update.docChanged || update.viewportChanged || update.selectionSet || docsChanged || parsed || moved) {
      ({ deco: this.deco, atomic: this.atomic } = this.build(update.view));
    }
  }
  private build(view: EditorView) {
    return buildLivePreviewDecorations(view.state, view.visibleRanges, isDocsMode(view.state));
  }
}

/** The view plugin that shows the live-preview decorations. */
export const livePreviewPlugin = ViewPlugin.fromClass(LivePreviewView, {
  decorations: (v) => v.deco,
  provide: (plugin) => EditorView.atomicRanges.of((view) => view.plugin(plugin)?.atomic ?? Decoration.none),
});

/** Ticks or unticks the task box pressed, celebrating a tick; false when the press is not on a box. */
function pressTaskBox(event: MouseEvent, view: EditorView): boolean {
  const target = event.target as HTMLElement | null;
  if (!target?.classList?.contains('cm-md-task')) return false;
  const change = taskToggleChange(view.state, view.posAtDOM(target));
  if (!change) return false;
  const box = target.getBoundingClientRect();
  view.dispatch({ changes: { from: change.from, to: change.to, insert: change.insert }, userEvent: 'input.toggle' });
  if (change.ticked) celebrateCheckbox(view, box);
  return true;
}

/** Follows the link under a Ctrl/Cmd press: a block anchor, a heading, else a file or address. */
function followLink(event: MouseEvent, view: EditorView): boolean {
  if (!event.ctrlKey && !event.metaKey) return false;
  const target = linkTargetAtCoords(view, event.clientX, event.clientY);
  if (target === null) return false;
  const anchor = anchorLinkTarget(target);
  if (anchor !== null) jumpToAnchor(view, anchor);
  else if (target.startsWith('#')) jumpToHeadingSlug(view, target);
  else void openLink(target);
  return true;
}

/** A right press over a file link keeps the cursor where it is, under the file's menu. */
function pressFileLinkMenu(event: MouseEvent, view: EditorView): boolean {
  return event.button === 2 && fileLinkPathAtCoords(view, event.clientX, event.clientY) !== null;
}

/**
 * Mouse rules of the live preview: task boxes tick, Ctrl/Cmd-click follows
 * links, a double click in docs mode edits the link or image under it, and a
 * right click on a file link asks the host for the file's menu, and any
 * other right click opens the editor's own menu.
 */
export const livePreviewMouseHandlers = EditorView.domEventHandlers({
  mousedown(event, view) {
    if (!pressTaskBox(event, view) && !pressFileLinkMenu(event, view) && !followLink(event, view)) return false;
    event.preventDefault();
    return true;
  },
  dblclick(event, view) {
    if (!isDocsMode(view.state)) return false;
    const pos = view.posAtCoords({ x: event.clientX, y: event.clientY });
    if (pos === null || !openLinkDialogAt(view, pos)) return false;
    event.preventDefault();
    return true;
  },
  contextmenu(event, view) {
    event.preventDefault();
    const path = fileLinkPathAtCoords(view, event.clientX, event.clientY);
    if (path === null) {
      const hasSelection = view.state.selection.ranges.some((range) => !range.empty);
      openEditorContextMenu({ x: event.clientX, y: event.clientY, hasSelection });
    } else {
      showFileContextMenu(path).catch(() => undefined);
    }
    return true;
  },
});

/** Inline rendering, block widgets and the task box, in the order the editor takes them. */
export const livePreviewExtension: Extension = [docsModeField, documentPathField, livePreviewPlugin, tableWidgetField, codeBlockWidgetField, blockWidgetStops, livePreviewMouseHandlers];
