// Typewriter mode: the line with the cursor stays at the vertical centre of
// the editor, one scroll per animation frame at most.
import { StateEffect, type Extension } from '@codemirror/state';
import { EditorView, ViewPlugin, type ViewUpdate } from '@codemirror/view';
import { carriesMode, modeField } from './modeField';

/** Switches typewriter mode on or off in the editor. */
export const typewriterEffect = StateEffect.define<boolean>();

const typewriterField = modeField(typewriterEffect);

const typewriterPlugin = ViewPlugin.fromClass(
  class {
    private frame: number | null = null;
    constructor(private readonly view: EditorView) {}
    update(update: ViewUpdate): void {
      if (!update.state.field(typewriterField)) return;
      if (update.docChanged || update.selectionSet || carriesMode(update, typewriterEffect, true)) this.centre();
    }
    private centre(): void {
      if (this.frame !== null) return;
      this.frame = requestAnimationFrame(() => {
        this.frame = null;
        const { view } = this;
        view.dispatch({ effects: EditorView.scrollIntoView(view.state.selection.main.head, { y: 'center' }) });
      });
    }
    destroy(): void {
      if (this.frame !== null) cancelAnimationFrame(this.frame);
    }
  },
);

/** Typewriter mode: its flag (off until `typewriterEffect` sets it) and the centring of the cursor's line. */
export const typewriterExtension: Extension = [typewriterField, typewriterPlugin];
