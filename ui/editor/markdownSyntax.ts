// The editor's Markdown language: CommonMark with the GitHub extensions,
// subscript, superscript and emoji, and our three grammar extensions.
import { markdown, markdownLanguage } from '@codemirror/lang-markdown';
import { HighlightStyle, syntaxHighlighting } from '@codemirror/language';
import type { Extension } from '@codemirror/state';
import { tags } from '@lezer/highlight';
import type { MarkdownParser } from '@lezer/markdown';
import { quilloraGrammar } from './grammar';
import { LongLines } from './longLines';
import { withSplitReuse } from './splitReuse';

/** The editor's Markdown grammar as a parser of its own, for reading a text outside an editor. */
export const editorMarkdownParser: MarkdownParser = (markdownLanguage.parser as MarkdownParser).configure(quilloraGrammar);

/** The nodes that hold other blocks; walks for blocks never need to enter any other. */
export const CONTAINER_NODES: ReadonlySet<string> = new Set(['Document', 'Blockquote', 'BulletList', 'OrderedList', 'ListItem']);

/**
 * The syntax highlight style of the editor's Markdown. Link text takes its
 * colour from the live preview, which knows which bracketed text is a link.
 */
export const editorHighlightStyle = HighlightStyle.define([
  { tag: tags.monospace, fontFamily: 'ui-monospace, SFMono-Regular, Menlo, Consolas, monospace' },
  { tag: tags.url, color: '#4a7cf0' },
  { tag: tags.quote, color: '#6a6a70', fontStyle: 'italic' },
  { tag: tags.strikethrough, textDecoration: 'line-through' },
]);

/**
 * The Markdown language with its keymap, plus the highlight style; very long
 * lines stay plain text, and a keystroke in a long document reparses in
 * time with its length's logarithm (see `withSplitReuse`).
 */
export function markdownSyntax(): Extension {
  return [withSplitReuse(markdown({ base: markdownLanguage, extensions: [...quilloraGrammar, LongLines] })), syntaxHighlighting(editorHighlightStyle)];
}
