// Font stacks as the token editor shows them: one family per row.
import { invoke } from '../host/bridge';

/** The generic families a font stack may name, offered before the installed fonts. */
export const genericFontFamilies = [
  'sans-serif',
  'serif',
  'monospace',
  'cursive',
  'fantasy',
  'system-ui',
  'ui-sans-serif',
  'ui-serif',
  'ui-monospace',
] as const;

const generic = new Set<string>(genericFontFamilies);

/** True for a generic family name, in any letter case. */
export function isGenericFontFamily(name: string): boolean {
  return generic.has(name.trim().toLowerCase());
}

const unquote = (part: string) => part.replace(/^['"]/, '').replace(/['"]$/, '').trim();

/** The families of a font stack, unquoted, in order. */
export function parseFontStack(text: string): string[] {
  return text
    .split(',')
    .map((part) => unquote(part.trim()))
    .filter((name) => name !== '');
}

/** The font-stack text of a list of families; a name with white space is quoted unless generic. */
export function formatFontStack(names: readonly string[]): string {
  return names
    .map((name) => name.trim())
    .filter((name) => name !== '')
    .map((name) => (/\s/.test(name) && !isGenericFontFamily(name) ? `"${name}"` : name))
    .join(', ');
}

/** True when a named family is neither generic nor among `installed` (lower-case names). */
export function isMissingFont(name: string, installed: ReadonlySet<string>): boolean {
  const key = name.trim().toLowerCase();
  return key !== '' && !generic.has(key) && !installed.has(key);
}

let systemFonts: Promise<string[]> | null = null;

/** The installed font families; the host is asked once per page, and a failure counts as none. */
export function listSystemFonts(): Promise<string[]> {
  systemFonts ??= invoke<unknown>('list_system_fonts').then(
    (answer) => (Array.isArray(answer) ? answer.filter((name): name is string => typeof name === 'string') : []),
    () => [],
  );
  return systemFonts;
}
