// The frontmatter block and the document's own lines in it. The block is
// never read as YAML: each known line is found by its own pattern, and
// rewriting one line leaves the others where they are.

const SPLIT = /^\uFEFF?---[ \t]*\r?\n([\s\S]*?)\r?\n---[ \t]*(?:\r?\n|$)/;
const PLUGIN = /^[ \t]*mindmap-plugin[ \t]*:/m;
const BANNER = /^[ \t]*banner[ \t]*:[ \t]*(.+?)[ \t]*$/m;
const BANNER_LINK = /^!?\[\[([^\]|]+)(?:\|[^\]]*)?\]\]$/;
const TYPE = /^[ \t]*mindmap[_-]type[ \t]*:[ \t]*(.+?)[ \t]*$/m;
const TYPE_LINE = /^[ \t]*mindmap[_-]type[ \t]*:.*(?:\r?\n|$)/m;
const FLORA = /^[ \t]*mindmap[_-]flora[ \t]*:[ \t]*(.+?)[ \t]*$/m;
const FLORA_LINE = /^[ \t]*mindmap[_-]flora[ \t]*:.*(?:\r?\n|$)/m;
const FOLDED = /^[ \t]*folded[ \t]*:[ \t]*(.*?)[ \t]*$/m;
const FOLDED_LINE = /^[ \t]*folded[ \t]*:.*(?:\r?\n|$)/m;

const PLUGIN_LINE = 'mindmap-plugin: basic';

/** Removes one pair of matching quotes around `value` and trims again. */
function unquote(value: string): string {
  const q = value[0];
  if (value.length >= 2 && (q === '"' || q === "'") && value.endsWith(q)) return value.slice(1, -1).trim();
  return value;
}

/** Removes the first line matching `line`, tidies empty lines and appends `added` when given. */
function rewriteLine(frontmatter: string | null, line: RegExp, added: string | null): string | null {
  let text = (frontmatter ?? '').replace(line, '');
  text = text.replace(/\n{3,}/g, '\n\n').replace(/^\n+|\n+$/g, '');
  if (added !== null) text = text ? `${text}\n${added}` : added;
  return text.trim() ? text : null;
}

/** The frontmatter (null without a block) and the body of a file's text. */
export function splitFrontmatter(text: string): { frontmatter: string | null; body: string } {
  const m = SPLIT.exec(text);
  return m ? { frontmatter: m[1]!, body: text.slice(m[0].length) } : { frontmatter: null, body: text };
}

/** True when the frontmatter has a "mindmap-plugin:" line. */
export function hasMindmapPlugin(frontmatter: string | null): boolean {
  return frontmatter !== null && PLUGIN.test(frontmatter);
}

/** The banner image path or URL (a "[[target|label]]" value gives its target), or null. */
export function readBanner(frontmatter: string | null | undefined): string | null {
  const m = frontmatter ? BANNER.exec(frontmatter) : null;
  if (!m) return null;
  let value = unquote(m[1]!.trim());
  const link = BANNER_LINK.exec(value);
  if (link) value = link[1]!.trim();
  return value || null;
}

/** The document's own direction, lower-cased, or null. */
export function readMindmapType(frontmatter: string | null): string | null {
  const m = frontmatter ? TYPE.exec(frontmatter) : null;
  const value = m ? unquote(m[1]!.trim()).toLowerCase() : '';
  return value || null;
}

/** The frontmatter with its direction line replaced (or removed when `direction` is null). */
export function writeMindmapType(frontmatter: string | null, direction: string | null | undefined): string | null {
  return rewriteLine(frontmatter, TYPE_LINE, direction ? `mindmap_type: ${direction}` : null);
}

/** The document's own flower mode, or null when no line gives one. */
export function readMindmapFlora(frontmatter: string | null): boolean | null {
  const m = frontmatter ? FLORA.exec(frontmatter) : null;
  if (!m) return null;
  const value = m[1]!.trim().replace(/^["']/, '').replace(/["']$/, '').toLowerCase();
  if (value === 'true' || value === 'yes' || value === 'on') return true;
  if (value === 'false' || value === 'no' || value === 'off') return false;
  return null;
}

/** The frontmatter with its flower line replaced (or removed when `flora` is null). */
export function writeMindmapFlora(frontmatter: string | null, flora: boolean | null): string | null {
  return rewriteLine(frontmatter, FLORA_LINE, flora === null ? null : `mindmap_flora: ${flora}`);
}

/** The anchor ids of the "folded:" line, in order (repeats kept). */
export function readFoldedIds(frontmatter: string | null): string[] {
  const m = frontmatter ? FOLDED.exec(frontmatter) : null;
  if (!m) return [];
  const value = unquote(m[1]!.trim()).replace(/^\[/, '').replace(/\]$/, '');
  return value
    .split(/[\s,]+/)
    .map((id) => id.replace(/^\^/, ''))
    .filter((id) => id !== '');
}

/** The frontmatter with its "folded:" line replaced by `ids` (each once), or removed when none. */
export function writeFoldedIds(frontmatter: string | null, ids: readonly string[]): string | null {
  const unique = [...new Set(ids)];
  return rewriteLine(frontmatter, FOLDED_LINE, unique.length ? `folded: ${unique.map((id) => `^${id}`).join(' ')}` : null);
}

/** The text to save: the frontmatter block (with the plugin line when asked for), an empty line, the body. */
export function composeDocument(body: string, frontmatter: string | null, ensurePlugin: boolean): string {
  let fm = frontmatter;
  if (ensurePlugin && !hasMindmapPlugin(fm)) {
    fm = fm === null || fm.trim() === '' ? PLUGIN_LINE : `${PLUGIN_LINE}\n${fm.replace(/^\n+/, '')}`;
  }
  if (fm === null) return body;
  return `---\n${fm}\n---\n\n${body.replace(/^\n+/, '')}`;
}
