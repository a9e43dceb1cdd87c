// The editor's Markdown language: CommonMark with the GitHub extensions,
// subscript, superscript and emoji, and our three grammar extensions.
import { markdown, markdownLanguage } from '@codemirror/lang-markdown';
import { HighlightStyle, Language, LanguageSupport, syntaxHighlighting } from '@codemirror/language';
import type { Extension } from '@codemirror/state';
import { tags } from '@lezer/highlight';
import type { Parser } from '@lezer/common';
import type { MarkdownParser } from '@lezer/markdown';
import { quilloraGrammar } from './grammar';
import { LongLines } from './longLines';
import { ProgressParser } from './parseProgress';
import { SplitReuseParser } from './splitReuse';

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

/** `support` with its language parsing through `parser` made from its own; the same language data. */
function withParser(support: LanguageSupport, parser: (own: Parser) => Parser): LanguageSupport {
  const { language } = support;
  return new LanguageSupport(new Language(language.data, parser(language.parser), [], language.name), support.support);
}

/**
 * The Markdown language with its keymap, plus the highlight style; very long
 * lines stay plain text. A keystroke in a long document reparses in time
 * that grows with the logarithm of its length (`SplitReuseParser`), and a
 * parse cut short keeps what it reached (`ProgressParser`).
 */
export function markdownSyntax(): Extension {
  const support = markdown({ base: markdownLanguage, extensions: [...quilloraGrammar, LongLines] });
  return [withParser(support, (own) => new SplitReuseParser(new ProgressParser(own))), syntaxHighlighting(editorHighlightStyle)];
}
