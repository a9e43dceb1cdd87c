// The parse ahead of the reader. The editor's own background parse stops
// 100,000 characters past the view, runs in short idle slices far apart, and
// after its first few seconds of work goes on only while the editor has the
// focus. A jump far into a long document (from the map, a search, a link)
// then shows unparsed text for seconds, and every keystroke there spends its
// whole parse time reaching the view, so typing lags until it does. Here the
// parse goes on to the end of the document in slices of its own, one task
// each, so the tree is there wherever the reader goes next. It rests while
// the user types where the text is parsed: a keystroke that comes in the
// middle of a slice first finishes the slice's tree, which costs it more
// than the slice saves. Where the text in view is not parsed yet, each
// keystroke spends its parse time getting there anyway, and the slices
// between keystrokes bring that moment closer.
import { forceParsing, syntaxTree, syntaxTreeAvailable } from '@codemirror/language';
import { ViewPlugin, type EditorView, type ViewUpdate } from '@codemirror/view';

/** How long one slice of the parse ahead lasts. */
export const PARSE_AHEAD_SLICE_MS = 25;
/** How far past the parsed text one run aims; the editor shows the tree each time it gets there. */
export const PARSE_AHEAD_STEP = 250_000;
/** How long after an edit in parsed text the parse ahead waits before its next slice. */
export const PARSE_AHEAD_REST_MS = 500;
/**
 * Documents longer than this are parsed ahead no further than the editor does
 * by itself: their whole tree would hold too much memory (a 2 MB outline's
 * tree takes about 136 MB, where the editor alone keeps the part up to the view).
 */
export const PARSE_AHEAD_MAX_CHARS = 500_000;

/** Runs `work` in a later task, `delayMs` on; gives the function that cancels it. */
export type Later = (work: () => void, delayMs: number) => () => void;

const inLaterTask: Later = (work, delayMs) => {
  const timer = setTimeout(work, delayMs);
  return () => clearTimeout(timer);
};

/** The view plugin that parses `view`'s document ahead, one slice per task taken from `later`. */
export function parseAheadPlugin(later: Later = inLaterTask) {
  return ViewPlugin.fromClass(
    class {
      private cancel: (() => void) | null = null;
      constructor(private readonly view: EditorView) {
        this.schedule();
      }
      update(update: ViewUpdate): void {
        if (update.docChanged) {
          this.cancel?.();
          this.cancel = null;
          this.schedule(syntaxTreeAvailable(update.state, update.view.viewport.to) ? PARSE_AHEAD_REST_MS : 0);
        } else if (syntaxTree(update.startState) !== syntaxTree(update.state)) {
          this.schedule();
        }
      }
      private schedule(delayMs = 0): void {
        const { state } = this.view;
        if (this.cancel || state.doc.length > PARSE_AHEAD_MAX_CHARS || syntaxTreeAvailable(state, state.doc.length)) return;
        this.cancel = later(() => {
          this.cancel = null;
          const now = this.view.state;
          // Done with this stretch, the editor shows the tree and the update schedules the next.
          if (!forceParsing(this.view, Math.min(now.doc.length, syntaxTree(now).length + PARSE_AHEAD_STEP), PARSE_AHEAD_SLICE_MS)) this.schedule();
        }, delayMs);
      }
      destroy(): void {
        this.cancel?.();
        this.cancel = null;
      }
    },
  );
}

/** The parse ahead as the editor runs it. */
export const parseAhead = parseAheadPlugin();
