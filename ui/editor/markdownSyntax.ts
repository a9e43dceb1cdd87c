// The editor's Markdown language: CommonMark with the GitHub extensions,
// subscript, superscript and emoji, and our three grammar extensions.
import { markdown, markdownLanguage } from '@codemirror/lang-markdown';
import { HighlightStyle, syntaxHighlighting } from '@codemirror/language';
import type { Extension } from '@codemirror/state';
import { tags } from '@lezer/highlight';
import { quilloraGrammar } from './grammar';

/** The syntax highlight style of the editor's Markdown. */
export const editorHighlightStyle = HighlightStyle.define([
  { tag: tags.monospace, fontFamily: 'ui-monospace, SFMono-Regular, Menlo, Consolas, monospace' },
  { tag: [tags.link, tags.url], color: '#4a7cf0' },
  { tag: tags.quote, color: '#6a6a70', fontStyle: 'italic' },
  { tag: tags.strikethrough, textDecoration: 'line-through' },
]);

/** The Markdown language with its keymap, plus the highlight style. */
export function markdownSyntax(): Extension {
  return [markdown({ base: markdownLanguage, extensions: quilloraGrammar }), syntaxHighlighting(editorHighlightStyle)];
}
