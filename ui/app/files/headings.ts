import { displayName, joinPath, splitPath, withoutMarkdownEnding } from './paths';

const LEVEL_ONE_HEADING = /^#[ \t]+(\S.*)$/;

/** Markdown marks taken off a heading before it names a file, in the order they are applied. */
const cleanups: ReadonlyArray<readonly [RegExp, string]> = [
  [/`([^`]*)`/g, '$1'],
  [/\*\*(.+?)\*\*/g, '$1'],
  [/__(.+?)__/g, '$1'],
  [/\*(.+?)\*/g, '$1'],
  [/_(.+?)_/g, '$1'],
  [/~~(.+?)~~/g, '$1'],
  [/\[([^\]]*)\]\([^)]*\)/g, '$1'],
  [/[\\/:*?"<>|]/g, ''],
  [/\s+/g, ' '],
];

/**
 * The text of the body's first level-1 heading ("# Title"), cleaned for use
 * as a file name: Markdown marks and the characters no file system takes
 * removed, white space collapsed, trailing dots dropped. Null when there is
 * no such heading or nothing is left.
 */
export function firstHeadingTitle(body: string): string | null {
  for (const line of body.split('\n')) {
    const match = LEVEL_ONE_HEADING.exec(line);
    if (!match) continue;
    let title = (match[1] ?? '').replace(/[ \t]+$/, '');
    for (const [pattern, replacement] of cleanups) title = title.replace(pattern, replacement);
    title = title.trim().replace(/[. ]+$/, '');
    return title === '' ? null : title;
  }
  return null;
}

/**
 * The path a save renames the document to: its first heading as the name, in
 * the same folder, keeping the old extension (".md" when it had none). Null
 * when the body has no usable heading.
 */
export function pathForHeading(path: string, body: string): string | null {
  const title = firstHeadingTitle(body);
  if (title === null) return null;
  const { separator, folder, name } = splitPath(path);
  const dot = name.lastIndexOf('.');
  const extension = dot > 0 ? name.slice(dot) : '.md';
  return joinPath(folder, separator, title + extension);
}

/** The text shown for a file: an empty (or blank) one gets a heading made from its name. */
export function headingForEmptyFile(path: string, text: string): string {
  if (text.trim() !== '') return text;
  const name = withoutMarkdownEnding(displayName(path)).trim();
  return name === '' ? text : `# ${name}\n`;
}
