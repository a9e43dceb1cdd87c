import type { MemoryHost } from './testHost';

const PATH_KEYS = ['path', 'oldPath', 'newPath'] as const;

/**
 * Symbolic links in a memory host: `links` maps a link's path to the path it
 * leads to (a folder or a file). The file commands follow them, and
 * "file_identity" names a file by the path it really has (null when missing).
 */
export function serveLinks(host: MemoryHost, links: Record<string, string>): void {
  const real = (path: string): string => {
    for (const [link, target] of Object.entries(links)) {
      if (path === link || path.startsWith(`${link}/`)) return real(target + path.slice(link.length));
    }
    return path;
  };
  const { standIn } = host;
  const invoke = standIn.invoke.bind(standIn);
  standIn.invoke = (cmd, args) => {
    if (cmd === 'file_identity') {
      standIn.calls.push({ cmd, args });
      const path = real(args.path as string);
      return Promise.resolve({ ok: true, value: host.files.has(path) ? `id:${path}` : null });
    }
    const followed = { ...args };
    for (const key of PATH_KEYS) if (typeof followed[key] === 'string') followed[key] = real(followed[key] as string);
    return invoke(cmd, followed);
  };
}
