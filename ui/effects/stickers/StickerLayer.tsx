// Stickers over the editor's empty space: the spots follow the text as the
// store holds it and move with the editor as it scrolls. Nothing of them is
// part of the document, and they take no pointer events.
import { useEffect, useMemo, useReducer, useState } from 'react';
import type { EditorView } from '@codemirror/view';
import { useAppStore } from '../../app/store';
import { getActiveEditorView } from '../../editor/activeView';
import { layoutStickers, type StickerMetrics, type StickerSpot } from './stickerLayout';
import './stickers.css';

/** How many animation frames the layer waits for the editor to register its view. */
const VIEW_WAIT_FRAMES = 60;
const INNER_MARGIN = 10;

/** The content box where text stands: the content element inside its padding. */
function textBox(view: EditorView): { left: number; width: number } {
  const content = view.contentDOM;
  const rect = content.getBoundingClientRect();
  const style = getComputedStyle(content);
  const padLeft = parseFloat(style.paddingLeft) || 0;
  const padRight = parseFloat(style.paddingRight) || 0;
  return { left: rect.left + content.clientLeft + padLeft, width: content.clientWidth - padLeft - padRight };
}

function stickerMetrics(view: EditorView): StickerMetrics {
  return {
    contentWidth: textBox(view).width,
    charWidth: view.defaultCharacterWidth || 8,
    lineHeight: view.defaultLineHeight || 20,
  };
}

/** The view of the editor while `active`, found again on each revision; null until it registers. */
function useEditorView(active: boolean, revision: number): EditorView | null {
  const [view, setView] = useState<EditorView | null>(null);
  useEffect(() => {
    if (!active) {
      setView(null);
      return;
    }
    let frame = 0;
    let waited = 0;
    const look = () => {
      frame = 0;
      const found = getActiveEditorView();
      if (found) setView(found);
      else if (waited++ < VIEW_WAIT_FRAMES) frame = requestAnimationFrame(look);
    };
    look();
    return () => cancelAnimationFrame(frame);
  }, [active, revision]);
  return active ? view : null;
}

/**
 * Re-renders once per frame on the scroller's scrolling and on window
 * resizes; returns a counter that changes when the scroller's size does.
 */
function useViewMotion(view: EditorView | null): number {
  const [, rerender] = useReducer((n: number) => n + 1, 0);
  const [sizeChanges, noteSize] = useReducer((n: number) => n + 1, 0);
  useEffect(() => {
    if (!view) return;
    const scroller = view.scrollDOM;
    let frame = 0;
    const onMove = () => {
      if (frame === 0)
        frame = requestAnimationFrame(() => {
          frame = 0;
          rerender();
        });
    };
    scroller.addEventListener('scroll', onMove, { passive: true });
    window.addEventListener('resize', onMove);
    const observer = new ResizeObserver(() => noteSize());
    observer.observe(scroller);
    return () => {
      cancelAnimationFrame(frame);
      scroller.removeEventListener('scroll', onMove);
      window.removeEventListener('resize', onMove);
      observer.disconnect();
    };
  }, [view]);
  return sizeChanges;
}

/** Where a spot's image stands in the window now; null when it is out of the scroller's sight. */
function placeSpot(view: EditorView, spot: StickerSpot): { left: number; top: number } | null {
  const doc = view.state.doc;
  const first = doc.line(Math.min(spot.fromLine, doc.lines));
  const last = doc.line(Math.min(spot.toLine, doc.lines));
  const firstBlock = view.lineBlockAt(first.from);
  const lastBlock = spot.kind === 'gap' ? view.lineBlockAt(last.from) : firstBlock;
  const top = view.documentTop + firstBlock.top;
  const bottom = view.documentTop + lastBlock.top + lastBlock.height;
  const slot = spot.kind === 'gap' ? bottom - top : view.defaultLineHeight || 20;
  const imageTop = top + (slot - spot.size) / 2;
  const box = textBox(view);
  const left =
    spot.kind === 'gap' ? box.left + INNER_MARGIN + spot.hx * Math.max(0, box.width - spot.size - 2 * INNER_MARGIN) : box.left + spot.hx;
  const sight = view.scrollDOM.getBoundingClientRect();
  if (imageTop + spot.size < sight.top || imageTop > sight.bottom) return null;
  return { left, top: imageTop };
}

/** Random stickers in the editor's blank-line gaps and beside short lines, while switched on. */
export function StickerLayer() {
  const enabled = useAppStore((s) => s.stickersEnabled);
  const stickers = useAppStore((s) => s.stickers);
  const density = useAppStore((s) => s.stickerDensity);
  const minSpace = useAppStore((s) => s.stickerMinSpace);
  const revision = useAppStore((s) => s.revision);
  const markdown = useAppStore((s) => s.markdown);
  const view = useEditorView(enabled, revision);
  const sizeChanges = useViewMotion(view);

  const spots = useMemo(() => {
    if (!view || !enabled || stickers.length === 0) return [];
    const sources = stickers.map((sticker) => sticker.dataUrl);
    return layoutStickers(view.state.doc.iterLines(), stickerMetrics(view), sources, density, minSpace);
    // The store's copy of the text and the scroller's size say when the view's text or width has changed.
  }, [view, enabled, stickers, density, minSpace, revision, markdown, sizeChanges]);

  if (!view || spots.length === 0) return null;
  return (
    <div className="sticker-layer" aria-hidden="true">
      {spots.map((spot) => {
        const place = placeSpot(view, spot);
        if (!place) return null;
        return (
          <img
            key={`${spot.kind}:${spot.fromLine}`}
            className="sticker-img"
            src={spot.src}
            alt=""
            draggable={false}
            style={{
              left: Math.round(place.left),
              top: Math.round(place.top),
              width: Math.round(spot.size),
              opacity: spot.opacity,
              transform: `rotate(${spot.rot.toFixed(1)}deg)`,
            }}
          />
        );
      })}
    </div>
  );
}
