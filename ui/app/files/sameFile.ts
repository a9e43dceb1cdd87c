// Whether two paths name one file: by the file they lead to on disk, so that
// a path through a symbolic link and the plain path are one file; by their
// text when the host cannot tell (a file that does not exist yet).
import { fileIdentity } from '../../host/fileIdentity';
import { samePath } from './paths';

async function identityOrNull(path: string): Promise<string | null> {
  try {
    return await fileIdentity(path);
  } catch {
    return null;
  }
}

/**
 * The first of `paths` that names the same file as `path`, or undefined:
 * the same text, else the same file on disk; two paths of which the host
 * cannot identify one compare by text (`samePath`).
 */
export async function findSameFile(path: string, paths: Iterable<string>): Promise<string | undefined> {
  const candidates = [...paths];
  if (candidates.length === 0) return undefined;
  const [own, ...others] = await Promise.all([path, ...candidates].map(identityOrNull));
  return candidates.find((candidate, i) => {
    const other = others[i] ?? null;
    if (candidate === path) return true;
    return own !== null && other !== null ? own === other : samePath(path, candidate);
  });
}

/** True when both paths name one file (see `findSameFile`). */
export async function sameFile(a: string, b: string): Promise<boolean> {
  return a === b || (await findSameFile(a, [b])) !== undefined;
}
