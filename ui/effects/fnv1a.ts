// The 32-bit FNV-1a hash of a text's UTF-16 code units: a cheap, stable seed
// for per-spot randomness that must come out the same in every session.

const FNV_OFFSET_BASIS = 2166136261;
const FNV_PRIME = 16777619;

/** FNV-1a over the 16-bit code units of `text`, as an unsigned 32-bit number. */
export function fnv1a(text: string): number {
  let hash = FNV_OFFSET_BASIS;
  for (let i = 0; i < text.length; i++) {
    hash ^= text.charCodeAt(i);
    hash = Math.imul(hash, FNV_PRIME);
  }
  return hash >>> 0;
}
