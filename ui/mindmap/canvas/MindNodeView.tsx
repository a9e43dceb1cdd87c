import { memo, useCallback, useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent, type MouseEvent } from 'react';
import { Position, useUpdateNodeInternals, type NodeProps } from '@xyflow/react';
import { usePressedTitle } from '../../app/pressedTitle';
import { drawPendingDiagrams } from '../diagramSlot';
import { editKeyAction } from './editKeys';
import { updateInternalsSoon } from './internalsBatch';
import { dropGuideOf, mindNodeClassName, toggleClassName } from './nodeClasses';
import { clearRadialSize, resizeRadialNodeInFrame, sizeRadialNodeSoon } from './radialSize';
import type { MindNodeRecord } from './records';

const POSITIONS: Readonly<Record<string, Position>> = {
  left: Position.Left,
  right: Position.Right,
  top: Position.Top,
  bottom: Position.Bottom,
  center: Position.Left,
};

/**
 * The connection points the node's edges join, and only those: each one costs every drawn node a handle. They
 * are plain elements with the classes and data the canvas finds and places a point by: its own handle component
 * follows the canvas's state for connections drawn by hand, which a map never makes, and that cost every point
 * of every drawn node work on each update of the canvas.
 */
function ConnectionPoints({ id, handles }: { id: string; handles: readonly string[] }) {
  const updateNodeInternals = useUpdateNodeInternals();
  const key = handles.join(' ');
  const drawnKey = useRef(key);
  // The canvas reads a node's points when it is first measured; a later change (a first child, a turn of
  // direction) must be read again, or the new edge finds no point. The nodes changed together are read together.
  useLayoutEffect(() => {
    if (drawnKey.current === key) return;
    drawnKey.current = key;
    updateInternalsSoon(updateNodeInternals, id);
  }, [id, key, updateNodeInternals]);
  return (
    <>
      {handles.map((handle) => {
        const split = handle.lastIndexOf('-');
        const name = handle.slice(0, split);
        const type = handle.slice(split + 1) === 'source' ? 'source' : 'target';
        const position = POSITIONS[name] ?? Position.Left;
        return (
          <div
            key={handle}
            data-handleid={handle}
            data-nodeid={id}
            data-handlepos={position}
            className={`react-flow__handle react-flow__handle-${position} nodrag nopan rf-handle rf-handle-${name} ${type}`}
          />
        );
      })}
    </>
  );
}

/** Puts plain text where the editor's selection is. */
function insertPlainText(text: string): void {
  document.execCommand('insertText', false, text);
}

/**
 * A node view draws from its id, data and selection alone: a node that only moved (most of a map after a
 * structure edit) keeps its view, and the canvas moves its wrapper.
 */
function sameView(before: NodeProps<MindNodeRecord>, after: NodeProps<MindNodeRecord>): boolean {
  return before.id === after.id && before.data === after.data && before.selected === after.selected;
}

/** A map node: its HTML, its in-place editor, its number badge and its fold button. */
export const MindNodeView = memo(function MindNodeView({ id, data, selected }: NodeProps<MindNodeRecord>) {
  const nodeRef = useRef<HTMLDivElement>(null);
  const bodyRef = useRef<HTMLDivElement>(null);
  const editorRef = useRef<HTMLDivElement>(null);
  // A node drawn for the first time with its edit request (a new child, a new sibling) opens its editor in that
  // very frame rather than in the next one.
  const [editing, setEditing] = useState(() => data.autoEdit && !data.readOnly);
  const foldTitle = usePressedTitle(data.collapsed ? data.labels.expand : data.labels.collapse);
  const editingRef = useRef(editing);
  const { actions } = data;

  useEffect(() => {
    if (data.autoEdit && !data.readOnly) {
      editingRef.current = true;
      setEditing(true);
    }
  }, [data.autoEdit, data.readOnly]);

  const finish = useCallback(
    (commit: boolean) => {
      if (!editingRef.current) return;
      editingRef.current = false;
      const text = editorRef.current?.innerText ?? '';
      setEditing(false);
      actions.onEditEnd(id);
      if (commit && text !== data.topic) actions.onRename(id, text);
      const host = nodeRef.current?.closest<HTMLElement>('.rf-host');
      requestAnimationFrame(() => host?.focus({ preventScroll: true }));
    },
    [actions, id, data.topic],
  );

  useLayoutEffect(() => {
    const editor = editorRef.current;
    if (!editing || !editor) return;
    editor.textContent = data.topic;
    editor.focus();
    const range = document.createRange();
    range.selectNodeContents(editor);
    const selection = window.getSelection();
    selection?.removeAllRanges();
    selection?.addRange(range);
    // The topic is taken from the editor's open state, not from later renders.
  }, [editing]);

  useEffect(() => {
    if (!editing) return;
    return actions.registerFlush(() => finish(true));
  }, [editing, actions, finish]);

  const reportSize = useCallback(() => {
    const element = nodeRef.current;
    if (element) actions.onMeasure(id, { width: element.offsetWidth, height: element.offsetHeight }, editingRef.current);
  }, [actions, id]);

  useEffect(() => {
    const element = nodeRef.current;
    if (!element) return;
    // The observer's first report comes once the frame is laid out; reading the size here would lay out every
    // newly drawn node a second time.
    const observer = new ResizeObserver(reportSize);
    observer.observe(element);
    return () => observer.disconnect();
  }, [reportSize]);

  useEffect(() => {
    if (editing) return;
    let live = true;
    // The map is laid out with each diagram's placeholder; the drawing is reported at once (WebKitGTK can hold
    // a size observer's report back for seconds), so the map is laid out again as soon as it shows.
    void drawPendingDiagrams(nodeRef.current, () => {
      if (live) reportSize();
    });
    return () => {
      live = false;
    };
  }, [data.html, editing, reportSize]);

  useLayoutEffect(() => {
    const node = nodeRef.current;
    const body = bodyRef.current;
    if (!node) return;
    if (!data.radial || editing || !body) {
      clearRadialSize(node, body);
      return;
    }
    let live = true;
    let seen = { width: -1, height: -1 };
    const sized = (size: { width: number; height: number }) => {
      if (live) seen = size;
    };
    // With the other nodes of the same commit: a whole large map drawn at once would lay out once per node.
    sizeRadialNodeSoon({ node, body, sized });
    // Sized in the next frame, not inside the observer's report: a size set there would change the body within
    // the same round of reports, which the page reports as an error.
    const observer = new ResizeObserver(() => resizeRadialNodeInFrame({ node, body, seen: () => seen, sized }));
    observer.observe(body);
    return () => {
      live = false;
      observer.disconnect();
    };
  }, [data.radial, data.depth, data.number, data.html, editing]);

  const onClick = (event: MouseEvent<HTMLDivElement>): void => {
    const target = event.target as Element;
    const check = target.closest('.md-check');
    if (check) {
      event.preventDefault();
      event.stopPropagation();
      if (!data.readOnly) actions.onCheck(id);
      return;
    }
    if (!event.ctrlKey && !event.metaKey) return;
    const link = target.closest<HTMLElement>('.md-link[data-href]');
    if (link) {
      event.preventDefault();
      event.stopPropagation();
      actions.onOpenLink(link.dataset.href!);
      return;
    }
    const anchor = target.closest<HTMLElement>('.md-anchor[data-anchor]');
    if (anchor) {
      event.preventDefault();
      event.stopPropagation();
      actions.onAnchor(anchor.dataset.anchor!);
    }
  };

  const onDoubleClick = (event: MouseEvent<HTMLDivElement>): void => {
    event.stopPropagation();
    if (data.readOnly || editingRef.current) return;
    editingRef.current = true;
    setEditing(true);
  };

  const onEditorKey = (event: KeyboardEvent<HTMLDivElement>): void => {
    const action = editKeyAction({
      key: event.key,
      shiftKey: event.shiftKey,
      isComposing: event.nativeEvent.isComposing,
      keyCode: event.keyCode,
    });
    if (!action) return;
    event.preventDefault();
    event.stopPropagation();
    finish(action === 'commit');
  };

  const guide = dropGuideOf(data);
  return (
    <div ref={nodeRef} className={mindNodeClassName(data, Boolean(selected))} onClick={onClick} onDoubleClick={onDoubleClick}>
      <ConnectionPoints id={id} handles={data.handles} />
      {guide && (
        <div className={guide.className} aria-hidden="true">
          <span className="rf-drop-guide-icon">{'\uFF0B'}</span>
          <span className="rf-drop-guide-label">{data.labels[guide.label]}</span>
        </div>
      )}
      {editing ? (
        <div
          ref={editorRef}
          className="rf-mind-edit nodrag nopan"
          contentEditable="true"
          suppressContentEditableWarning
          role="textbox"
          spellCheck={false}
          onKeyDown={onEditorKey}
          onBlur={() => finish(true)}
          onMouseDown={(event) => event.stopPropagation()}
          onClick={(event) => event.stopPropagation()}
          onPaste={(event) => {
            event.preventDefault();
            insertPlainText(event.clipboardData.getData('text/plain'));
          }}
        />
      ) : (
        <div ref={bodyRef} className="rf-mind-body" dangerouslySetInnerHTML={{ __html: data.html }} />
      )}
      {data.number !== '' && (
        <span className="rf-mind-num" aria-hidden="true">
          {data.number}
        </span>
      )}
      {data.hasChildren && (
        <button
          type="button"
          className={toggleClassName(data)}
          {...foldTitle}
          onClick={(event) => {
            event.stopPropagation();
            actions.onToggle(id);
          }}
          onDoubleClick={(event) => event.stopPropagation()}
        >
          {data.collapsed ? '+' : '\u2212'}
        </button>
      )}
    </div>
  );
}, sameView);
