/** Values a caller passes for the placeholders of a text. */
export type MessageParams = Readonly<Record<string, string | number>>;

const PLACEHOLDER = /\{([\p{L}\p{Nd}_]+)\}/gu;

/**
 * Fills the {name} placeholders of a text from the params in one left-to-right
 * pass. Unknown names stay as written; inserted values are never scanned again,
 * and "$&" or "$1" in a value are inserted as they stand.
 */
export function formatMessage(text: string, params?: MessageParams): string {
  if (!params) return text;
  return text.replace(PLACEHOLDER, (whole, name: string) =>
    Object.hasOwn(params, name) ? String(params[name]) : whole,
  );
}

/** The placeholder names of a text, sorted, each as often as it occurs. */
export function placeholderNames(text: string): string[] {
  return [...text.matchAll(PLACEHOLDER)].map((match) => match[1] ?? '').sort();
}
