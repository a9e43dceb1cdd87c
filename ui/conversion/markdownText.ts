// Markdown text as CommonMark reads it: the editor's syntax tree of a text,
// strings with their backslash escapes and character references decoded,
// the plain text of inline content, and edits that replace source ranges.
import type { SyntaxNode, Tree } from '@lezer/common';
import { decodeNamedCharacterReference } from 'decode-named-character-reference';
import { editorMarkdownParser } from '../editor/markdownSyntax';

/** The syntax tree of `text` in the editor's grammar. */
export function parseMarkdown(text: string): Tree {
  return editorMarkdownParser.parse(text);
}

/** The inline parsers of the editor's grammar: block structure never depends on them. */
const INLINE_PARSERS = [
  ...['Escape', 'Entity', 'InlineCode', 'HTMLTag', 'Emphasis', 'HardBreak', 'Link', 'Image', 'LinkEnd'],
  ...['Strikethrough', 'Autolink', 'Subscript', 'Superscript', 'Emoji', 'Highlight', 'FileLinkWithSpaces'],
];

const blockParser = editorMarkdownParser.configure({ remove: INLINE_PARSERS });

/** The blocks of `text` in the editor's grammar, their inline content left as plain text: several times faster. */
export function parseMarkdownBlocks(text: string): Tree {
  return blockParser.parse(text);
}

const ESCAPE_OR_REFERENCE = /\\([!-/:-@[-`{-~])|&(#[0-9]{1,7}|#[xX][0-9a-fA-F]{1,6}|[A-Za-z][A-Za-z0-9]{0,31});/g;

/** The character a reference ("#38", "#x26", "amp") stands for, or null for an unknown name. */
function referenceText(body: string): string | null {
  if (body.startsWith('#')) {
    const code = body[1] === 'x' || body[1] === 'X' ? parseInt(body.slice(2), 16) : parseInt(body.slice(1), 10);
    const valid = code > 0 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff);
    return valid ? String.fromCodePoint(code) : '\uFFFD';
  }
  const named = decodeNamedCharacterReference(body);
  return named === false ? null : named;
}

/** `text` with its backslash escapes and character references decoded, as in a link destination or title. */
export function decodeMarkdownString(text: string): string {
  return text.replace(ESCAPE_OR_REFERENCE, (whole, escaped: string | undefined, reference: string | undefined) =>
    escaped !== undefined ? escaped : (referenceText(reference!) ?? whole),
  );
}

/** The URL of a link destination as written (bare or in "<" and ">"), escapes and references decoded. */
export function decodeDestination(raw: string): string {
  return decodeMarkdownString(raw.startsWith('<') && raw.endsWith('>') ? raw.slice(1, -1) : raw);
}

/** Where the text of a link or image ("[text]", "![text]") starts and ends, or null when it is not closed. */
export function labelRange(node: SyntaxNode, text: string): { from: number; to: number } | null {
  const open = node.firstChild;
  if (!open || open.name !== 'LinkMark') return null;
  for (let child = open.nextSibling; child; child = child.nextSibling) {
    if (child.name === 'LinkMark' && text.slice(child.from, child.to) === ']') return { from: open.to, to: child.from };
  }
  return null;
}

/** Whether a link or image has a destination in parentheses (not a reference). */
export function hasDestination(node: SyntaxNode, text: string): boolean {
  for (let child = node.firstChild; child; child = child.nextSibling) {
    if (child.name === 'LinkMark' && text.slice(child.from, child.to) === '(') return true;
  }
  return false;
}

/** Nodes that only mark up their parent, and parts of a link that are not its text. */
const SKIPPED = /Mark$|^(?:URL|LinkTitle|LinkLabel)$/;

/** The text of an inline code span: line endings as spaces, one padding space stripped on each side. */
function codeSpanText(node: SyntaxNode, text: string): string {
  const first = node.firstChild;
  const last = node.lastChild;
  if (!first || !last || first === last) return '';
  const code = text.slice(first.to, last.from).replace(/\r\n|\r|\n/g, ' ');
  return code.length > 2 && code.startsWith(' ') && code.endsWith(' ') && code.trim() !== '' ? code.slice(1, -1) : code;
}

function nodeText(node: SyntaxNode, text: string): string {
  switch (node.name) {
    case 'Escape':
      return text.slice(node.from + 1, node.to);
    case 'Entity':
      return decodeMarkdownString(text.slice(node.from, node.to));
    case 'InlineCode':
      return codeSpanText(node, text);
    case 'HardBreak':
      return '';
    case 'Autolink':
      return text.slice(node.from + 1, node.to - 1);
    case 'Link':
    case 'Image': {
      const label = labelRange(node, text);
      if (!label) return text.slice(node.from, node.to);
      const inner = plainInlineText(node, text, label.from, label.to);
      // A reference ("[text]", "[text][ref]") is kept as written: which labels are defined is not known here.
      return hasDestination(node, text) ? inner : text.slice(node.from, label.from) + inner + text.slice(label.to, node.to);
    }
    default:
      return node.firstChild ? plainInlineText(node, text, node.from, node.to) : text.slice(node.from, node.to);
  }
}

/**
 * The plain text of `node`'s inline content between `from` and `to`:
 * emphasis and other marks dropped, code spans as their code, links and
 * images as their text, escapes and references decoded.
 */
export function plainInlineText(node: SyntaxNode, text: string, from: number, to: number): string {
  let out = '';
  let at = from;
  for (let child = node.firstChild; child; child = child.nextSibling) {
    if (child.to <= from) continue;
    if (child.from >= to) break;
    out += text.slice(at, child.from);
    if (!SKIPPED.test(child.name)) out += nodeText(child, text);
    at = child.to;
  }
  return out + text.slice(at, Math.max(at, to));
}

/** One replacement of the source range [from, to). */
export interface TextEdit {
  from: number;
  to: number;
  insert: string;
}

/**
 * `text` with each edit applied; every range is a position in the original
 * text, so nothing is parsed again between edits. An edit inside a range
 * replaced already (an image in the alt text of another) is left out.
 */
export function applyEdits(text: string, edits: readonly TextEdit[]): string {
  if (edits.length === 0) return text;
  const ordered = [...edits].sort((a, b) => a.from - b.from);
  let out = '';
  let at = 0;
  for (const edit of ordered) {
    if (edit.from < at) continue;
    out += text.slice(at, edit.from) + edit.insert;
    at = edit.to;
  }
  return out + text.slice(at);
}
