// What a drawn node may ask of the map: fold, tick, rename, follow a link or
// an anchor, report its drawn size, and keep an open editor's commit.
import { useMemo, useRef, type RefObject } from 'react';
import type { NodeSize } from '../layout';
import type { MindFlowCanvasProps } from './canvasProps';
import type { SizeCache } from './measure';
import { foldedKeysOf, renameNode, revealAnchor, toggleFold, toggleTask, type CanvasModel } from './model';
import { measureItemOf, selectNodeRecords, type MindNodeActions, type MindNodeRecord } from './records';

/** What the node actions need of the canvas. */
export interface NodeActionsHost {
  model: CanvasModel;
  props: RefObject<MindFlowCanvasProps>;
  sizes: Map<string, NodeSize>;
  sizeCache: SizeCache;
  records: RefObject<MindNodeRecord[]>;
  /** The node whose editor the next build opens. */
  editRequest: RefObject<string | null>;
  setNodes(records: MindNodeRecord[]): void;
  /** Draws the tree again from its layout. */
  rebuild(): void;
  /** Writes a node's own edit (see `CanvasWriter.writeEdit`). */
  writeEdit(): void;
  registerEditorFlush(flush: () => void): () => void;
  /** Lays the map out again once the size reports stop. */
  relayoutSoon(): void;
  centerOn(id: string, force: boolean): void;
  /** An editor opened: the view stays as the user has it. */
  keepView(): void;
}

export function useNodeActions(host: NodeActionsHost): MindNodeActions {
  const { model, props, sizes, sizeCache, records, editRequest, setNodes, writeEdit, registerEditorFlush, relayoutSoon, centerOn, keepView } = host;
  const rebuild = useRef(host.rebuild);
  rebuild.current = host.rebuild;
  return useMemo<MindNodeActions>(
    () => ({
      onToggle(id) {
        if (!toggleFold(model, id)) return;
        rebuild.current();
        props.current.onFoldedKeysChange?.(foldedKeysOf(model));
      },
      onCheck(id) {
        if (props.current.readOnly || !toggleTask(model, id)) return;
        rebuild.current();
        writeEdit();
      },
      onRename(id, text) {
        if (props.current.readOnly || !renameNode(model, id, text)) return;
        rebuild.current();
        writeEdit();
      },
      onOpenLink: (href) => props.current.onOpenLink(href),
      onAnchor(anchorId) {
        const found = revealAnchor(model, anchorId);
        if (!found) return;
        if (found.expanded) {
          rebuild.current();
          props.current.onFoldedKeysChange?.(foldedKeysOf(model));
        }
        model.selectedId = found.target.id;
        setNodes(selectNodeRecords(records.current, model.selectedId));
        const id = found.target.id;
        if (found.expanded) requestAnimationFrame(() => requestAnimationFrame(() => centerOn(id, true)));
        else centerOn(id, true);
      },
      onMeasure(id, size, editing) {
        if (editing) keepView();
        const known = sizes.get(id);
        if (known && known.width === size.width && known.height === size.height) return;
        sizes.set(id, size);
        const record = records.current.find((r) => r.id === id);
        if (record && !editing) sizeCache.set(measureItemOf(record.data), size);
        relayoutSoon();
      },
      registerFlush: registerEditorFlush,
      onEditEnd(id) {
        if (editRequest.current === id) editRequest.current = null;
      },
    }),
    [model, sizes, sizeCache, writeEdit, registerEditorFlush, relayoutSoon, centerOn, setNodes],
  );
}
