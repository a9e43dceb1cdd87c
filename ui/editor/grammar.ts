// Grammar extensions of the editor's Markdown parser: highlighted text between
// "==", links to local files whose paths hold spaces, and the four extra task
// states "[-]", "[/]", "[?]" and "[!]".
import type { BlockContext, InlineContext, LeafBlock, LeafBlockParser, MarkdownConfig } from '@lezer/markdown';

const EQUALS = 61;
const isSpace = (code: number): boolean => code < 0 || /\s/.test(String.fromCharCode(code));

const HighlightDelimiter = { resolve: 'Highlight', mark: 'HighlightMark' };

/** "==text==" as a `Highlight` node with a `HighlightMark` over each pair, paired like strikethrough. */
export const Highlight: MarkdownConfig = {
  defineNodes: [{ name: 'Highlight' }, { name: 'HighlightMark' }],
  parseInline: [
    {
      name: 'Highlight',
      parse(cx: InlineContext, next: number, pos: number): number {
        if (next !== EQUALS || cx.char(pos + 1) !== EQUALS || cx.char(pos + 2) === EQUALS) return -1;
        const canOpen = !isSpace(cx.char(pos + 2));
        const canClose = pos > cx.offset && !isSpace(cx.char(pos - 1));
        return cx.addDelimiter(HighlightDelimiter, pos, pos + 2, canOpen, canClose);
      },
      after: 'Emphasis',
    },
  ],
};

/** The end (the closing ")") of a link at `start`, and where its "]" stands, or null. */
function scanFileLink(cx: InlineContext, start: number): { close: number; end: number } | null {
  let close = -1;
  for (let i = start + 1; i < cx.end; i++) {
    const c = cx.char(i);
    if (c === 92) i++;
    else if (c === 10 || c === 91) return null;
    else if (c === 93) {
      close = i;
      break;
    }
  }
  if (close < 0 || cx.char(close + 1) !== 40) return null;
  let depth = 1;
  for (let i = close + 2; i < cx.end; i++) {
    const c = cx.char(i);
    if (c === 92) i++;
    else if (c === 10) return null;
    else if (c === 40) depth++;
    else if (c === 41 && --depth === 0) return { close, end: i };
  }
  return null;
}

/** True when a link destination is a local path with white space that the standard link parser rejects. */
export function isSpacedFilePath(destination: string): boolean {
  if (!/\s/.test(destination) || /["']/.test(destination)) return false;
  const lead = destination.trimStart();
  if (lead.startsWith('<')) return false;
  return /[/\\]/.test(destination) || /^[A-Za-z]:/.test(lead);
}

/** "[label](path with spaces/file.md)" as a `Link` whose `URL` spans the whole path. */
export const FileLinkWithSpaces: MarkdownConfig = {
  parseInline: [
    {
      name: 'FileLinkWithSpaces',
      parse(cx: InlineContext, next: number, start: number): number {
        if (next !== 91 || (start > cx.offset && cx.char(start - 1) === 33)) return -1;
        const found = scanFileLink(cx, start);
        if (!found || !isSpacedFilePath(cx.slice(found.close + 2, found.end))) return -1;
        const { close, end } = found;
        return cx.addElement(
          cx.elt('Link', start, end + 1, [
            cx.elt('LinkMark', start, start + 1),
            cx.elt('LinkMark', close, close + 1),
            cx.elt('LinkMark', close + 1, close + 2),
            cx.elt('URL', close + 2, end),
            cx.elt('LinkMark', end, end + 1),
          ]),
        );
      },
      before: 'Link',
    },
  ],
};

class ExtendedTaskParser implements LeafBlockParser {
  nextLine(): boolean {
    return false;
  }
  finish(cx: BlockContext, leaf: LeafBlock): boolean {
    cx.addLeafElement(
      leaf,
      cx.elt('Task', leaf.start, leaf.start + leaf.content.length, [
        cx.elt('TaskMarker', leaf.start, leaf.start + 3),
        ...cx.parser.parseInline(leaf.content.slice(3), leaf.start + 3),
      ]),
    );
    return true;
  }
}

/** List items whose box holds "-", "/", "?" or "!" as `Task` nodes with a `TaskMarker`. */
export const ExtendedTaskList: MarkdownConfig = {
  parseBlock: [
    {
      name: 'ExtendedTaskList',
      leaf(cx: BlockContext, leaf: LeafBlock): LeafBlockParser | null {
        return /^\[[-/?!]\][ \t]/.test(leaf.content) && cx.parentType().name === 'ListItem' ? new ExtendedTaskParser() : null;
      },
      after: 'SetextHeading',
    },
  ],
};

/** The three extensions in the order the editor's language takes them. */
export const quilloraGrammar: MarkdownConfig[] = [ExtendedTaskList, FileLinkWithSpaces, Highlight];
