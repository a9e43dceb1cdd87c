// Very long lines in the editor: a line of hundreds of thousands of
// characters is kept as one paragraph of plain text, since its inline
// markup would be parsed in one go that the page cannot break up (a 10 MB
// line held it for seconds). Its list or quote markers still count.
import type { BlockContext, Line, MarkdownConfig } from '@lezer/markdown';

/** Lines with at least this many characters after their markers are not parsed for inline markup. */
export const LONG_LINE_CHARS = 100_000;

const isLong = (line: Line): boolean => line.text.length - line.pos >= LONG_LINE_CHARS;

/** The editor grammar's rule for very long lines: each is a paragraph of its own, without inline nodes. */
export const LongLines: MarkdownConfig = {
  parseBlock: [
    {
      name: 'LongLine',
      parse(cx: BlockContext, line: Line): boolean {
        if (!isLong(line)) return false;
        cx.addElement(cx.elt('Paragraph', cx.lineStart + line.pos, cx.lineStart + line.text.length));
        cx.nextLine();
        return true;
      },
      endLeaf: (_cx: BlockContext, line: Line): boolean => isLong(line),
    },
  ],
};
