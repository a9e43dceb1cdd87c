// Replacing var() references in a value taken from a theme stylesheet, with
// the variables that sheet defines. A reference ends at the ")" that closes
// its "var(", so a fallback may be a colour function such as rgb(…).

const NAME = /^var\(\s*(--[A-Za-z0-9_-]+)\s*/;

interface Reference {
  readonly start: number;
  readonly end: number;
  readonly name: string;
  readonly fallback: string | undefined;
}

/** The index just past the ")" that closes the group opened before `from`, or -1. */
function closingParen(text: string, from: number): number {
  let depth = 1;
  for (let i = from; i < text.length; i++) {
    const c = text[i];
    if (c === '(') depth++;
    else if (c === ')' && --depth === 0) return i + 1;
  }
  return -1;
}

/** The first well-formed reference in `value`, or none. */
function firstReference(value: string): Reference | undefined {
  for (let start = value.indexOf('var('); start >= 0; start = value.indexOf('var(', start + 1)) {
    const head = NAME.exec(value.slice(start));
    if (!head) continue;
    const after = start + head[0].length;
    if (value[after] === ')') return { start, end: after + 1, name: head[1]!, fallback: undefined };
    if (value[after] !== ',') continue;
    const end = closingParen(value, after + 1);
    if (end < 0) continue;
    return { start, end, name: head[1]!, fallback: value.slice(after + 1, end - 1) };
  }
  return undefined;
}

function resolveUpTo(limit: number, value: string, variables: Readonly<Record<string, string>>): string {
  let text = value;
  for (let done = 0; done < limit; done++) {
    const ref = firstReference(text);
    if (!ref) break;
    const known = Object.hasOwn(variables, ref.name) ? variables[ref.name]! : '';
    const replacement = known !== '' ? known : (ref.fallback?.trim() ?? '');
    text = text.slice(0, ref.start) + replacement + text.slice(ref.end);
  }
  return text.trim();
}

/** Gives `value` with its var() references replaced, at most 13 of them (the Typora reading). */
export function resolveVarRefs(value: string, variables: Readonly<Record<string, string>>): string {
  return resolveUpTo(13, value, variables);
}

/** Gives `value` with its var() references replaced, at most 17 of them (the Obsidian reading). */
export function resolveVarRefsNested(value: string, variables: Readonly<Record<string, string>>): string {
  return resolveUpTo(17, value, variables);
}
