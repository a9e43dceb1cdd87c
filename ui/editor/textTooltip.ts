import type { EditorState, Extension } from '@codemirror/state';
import { hoverTooltip } from '@codemirror/view';

/** What a hover over a range shows: plain text, marked when the target is missing. */
export interface TooltipText {
  from: number;
  to: number;
  text: string;
  empty: boolean;
}

/** A hover tooltip showing `find`'s text (as text, never HTML) in an element of class `className`. */
export function textTooltip(find: (state: EditorState, pos: number) => TooltipText | null, className: string): Extension {
  return hoverTooltip((view, pos) => {
    const found = find(view.state, pos);
    if (!found) return null;
    return {
      pos: found.from,
      end: found.to,
      above: true,
      create: () => {
        const dom = document.createElement('div');
        dom.className = found.empty ? `${className} ${className}-empty` : className;
        dom.textContent = found.text;
        return { dom };
      },
    };
  });
}
