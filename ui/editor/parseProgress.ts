// How far a cut-short parse of the editor's Markdown got. The editor's
// parse has two passes: the Markdown blocks, then a walk over the new tree
// that starts the inner parses of HTML. Until the first pass is done the
// outer parse reports having reached the start of the document, so an
// editor that cuts a parse short on a keystroke (its time for the parse ran
// out) keeps a tree that says it covers nothing and that the next parse may
// not reuse for the inner languages: the next keystroke walks the whole tree
// again and runs out of time again. Reported here instead is how far the
// block pass got; a parse stopped there finishes both passes up to it.
import { Parser, type Input, type PartialParse, type Tree, type TreeFragment } from '@lezer/common';

/** A parse that reports the block pass's position while the later pass has not begun. */
class ProgressParse implements PartialParse {
  constructor(
    private readonly outer: PartialParse,
    private readonly blocks: PartialParse,
  ) {}
  advance(): Tree | null {
    return this.outer.advance();
  }
  get parsedPos(): number {
    return Math.max(this.outer.parsedPos, Math.min(this.blocks.parsedPos, this.outer.stoppedAt ?? Infinity));
  }
  stopAt(pos: number): void {
    this.outer.stopAt(pos);
  }
  get stoppedAt(): number | null {
    return this.outer.stoppedAt;
  }
}

/**
 * `inner` with its parses reporting the block pass's progress. The block
 * pass is the parse that lezer's mixed-language parse keeps as `baseParse`
 * until it is done; a parse without one is handed out as it is.
 */
export class ProgressParser extends Parser {
  constructor(readonly inner: Parser) {
    super();
  }
  createParse(input: Input, fragments: readonly TreeFragment[], ranges: readonly { from: number; to: number }[]): PartialParse {
    const parse = this.inner.startParse(input, fragments, ranges);
    const blocks = (parse as { baseParse?: PartialParse | null }).baseParse;
    return blocks ? new ProgressParse(parse, blocks) : parse;
  }
}
