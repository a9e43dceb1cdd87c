// Edits made on the map (new nodes, moves, deletions, drops, renames, ticks)
// show first and reach the body once the frame showing them is painted;
// whoever reads or replaces the document first flushes them (`registerFlush`).
import { useEffect, useState, type RefObject } from 'react';
import type { MindFlowCanvasProps } from './canvasProps';
import { writeFollowingLater } from './followText';
import type { CanvasModel } from './model';

const NO_FLUSH = (): (() => void) => () => {};

/** What the writer needs of the canvas; every member stays the same for the canvas's life. */
export interface CanvasWriterHost {
  model: CanvasModel;
  props: RefObject<MindFlowCanvasProps>;
  /** Draws the tree again from its layout. */
  rebuild(): void;
  setError(error: string | null): void;
}

export interface CanvasWriter {
  /** Writes a waiting edit now; nothing when none waits. */
  flushWrite(): void;
  /** Writes the tree back once the frame showing it is painted, or when the document is flushed first. */
  writeSoon(): void;
  /** As `writeSoon`, but at once while the document's pending edits are flushed. */
  writeEdit(): void;
  /** Registers a node editor's own flush with the document's; while it runs, edits are written at once. */
  registerEditorFlush(flush: () => void): () => void;
}

export function createCanvasWriter(host: CanvasWriterHost): CanvasWriter {
  const { model, props } = host;
  // Map edits waiting to be written (see `writeSoon`).
  let pending: { unregister: () => void } | null = null;
  // An editor committed while the document's pending edits are flushed writes at once: the document is about to be
  // read or replaced.
  let flushing = false;
  const register = (flush: () => void) => (props.current.registerFlush ?? NO_FLUSH)(flush);

  // When the text written reads back as another tree (a heading dropped among list items), the map takes that tree;
  // the text is read back off the page's thread where it can be, and a map edit made meanwhile waits for its own write.
  const writeBack = () => {
    const { options, title, onChange, onFoldedKeysChange } = props.current;
    const result = writeFollowingLater(
      model,
      { maxHeadingLevel: options.maxHeadingLevel, listIndent: options.listIndent },
      title,
      () => pending !== null,
      (foldedKeys) => {
        host.rebuild();
        props.current.onFoldedKeysChange?.(foldedKeys);
      },
    );
    if (!result.ok) {
      host.setError(result.error);
      return false;
    }
    host.setError(null);
    if (result.replaced) host.rebuild();
    onChange?.(result.body);
    onFoldedKeysChange?.(result.foldedKeys);
    return true;
  };

  const flushWrite = () => {
    const waiting = pending;
    if (!waiting) return;
    pending = null;
    waiting.unregister();
    writeBack();
  };
  const writeSoon = () => {
    if (pending) return;
    pending = { unregister: register(flushWrite) };
    requestAnimationFrame(() => setTimeout(flushWrite, 0));
  };
  const writeEdit = () => {
    writeSoon();
    if (flushing) flushWrite();
  };
  const registerEditorFlush = (flush: () => void) =>
    register(() => {
      flushing = true;
      try {
        flush();
      } finally {
        flushing = false;
      }
    });
  return { flushWrite, writeSoon, writeEdit, registerEditorFlush };
}

/** The canvas's writer, made once at the mount; an edit still waiting when the map goes is written then. */
export function useWriteBack(host: CanvasWriterHost): CanvasWriter {
  const writer = useState(() => createCanvasWriter(host))[0];
  useEffect(() => () => writer.flushWrite(), [writer]);
  return writer;
}
