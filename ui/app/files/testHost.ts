import { afterEach, beforeEach } from 'vitest';
import { bytesToBase64, base64ToBytes } from '../../host/fs';
import { createStandIn, type StandIn } from '../../host/standin';
import { setTransport } from '../../host/transport';

/** A message box the page showed, with the button set it offered. */
export interface ShownMessage {
  message: string;
  kind?: string;
  title?: string;
  buttons?: string;
}

/**
 * A host for tests whose file system is a map of path → bytes. Message boxes
 * are recorded and answered by `answers` (default "No"); `failWrites` makes
 * every write fail with that text; save and open dialogs answer `dialogPath`.
 */
export interface MemoryHost {
  files: Map<string, Uint8Array>;
  messages: ShownMessage[];
  answers: string[];
  failWrites: string | null;
  dialogPath: string | null;
  /** Paths that "exists" denies although they are there: a file that appears between the check and the rename. */
  hiddenFromExists: Set<string>;
  standIn: StandIn;
  /** The paths the page asked to watch for changes on disk. */
  watched: Set<string>;
  text(path: string): string | undefined;
  /** Puts a file there, as another program would: its version changes. */
  put(path: string, text: string | Uint8Array): void;
  /** Another program changes the file and the host reports it to the page. */
  changeOnDisk(path: string, text: string): void;
}

/** Installs a fresh memory host as the bridge for every test of the calling file. */
export function useMemoryHost(): () => MemoryHost {
  let host: MemoryHost;
  beforeEach(() => {
    const files = new Map<string, Uint8Array>();
    // Every write gives the file a new version, as a new modification time would.
    const versions = new Map<string, string>();
    let writes = 0;
    const store = (path: string, bytes: Uint8Array): string => {
      files.set(path, bytes);
      const version = `v${++writes}`;
      versions.set(path, version);
      return version;
    };
    const missing = (path: string) => new Error(`No such file or directory (os error 2): ${path}`);
    host = {
      files,
      messages: [],
      answers: [],
      failWrites: null,
      dialogPath: null,
      hiddenFromExists: new Set(),
      standIn: undefined as unknown as StandIn,
      text: (path) => {
        const bytes = files.get(path);
        return bytes && new TextDecoder().decode(bytes);
      },
      put: (path, content) => void store(path, typeof content === 'string' ? new TextEncoder().encode(content) : content),
      watched: new Set(),
      changeOnDisk: (path, text) => {
        host.put(path, text);
        host.standIn.emit('file-changed', { path });
      },
    };
    const write = (path: string, bytes: Uint8Array, options: unknown): string => {
      if (host.failWrites !== null) throw new Error(host.failWrites);
      const expected = (options as { expectVersion?: string } | undefined)?.expectVersion;
      if (expected !== undefined && files.has(path) && versions.get(path) !== expected) throw new Error('FILE_CHANGED_ON_DISK');
      return store(path, bytes);
    };
    host.standIn = createStandIn({
      // A read by ticket answers an address that gives the bytes once, as the host's does.
      'plugin:fs|read_file': ({ path, options }) => {
        const bytes = files.get(path as string);
        if (!bytes) throw missing(path as string);
        if (!(options as { url?: boolean } | undefined)?.url) return bytesToBase64(bytes);
        return { url: `data:application/octet-stream;base64,${bytesToBase64(bytes)}`, size: bytes.length };
      },
      'plugin:fs|write_text_file': ({ path, contents, options }) => {
        // A page that writes megabytes sends them to an address; this host has none, and says so.
        if ((options as { url?: boolean } | undefined)?.url) throw new Error('writes by ticket are not served by the memory host');
        return write(path as string, new TextEncoder().encode(contents as string), options);
      },
      'plugin:fs|write_file': ({ path, data, options }) => write(path as string, base64ToBytes(data as string), options),
      file_version: ({ path }) => (files.has(path as string) ? (versions.get(path as string) ?? null) : null),
      watch_file: ({ path }) => {
        host.watched.add(path as string);
        return null;
      },
      unwatch_file: ({ path }) => {
        host.watched.delete(path as string);
        return null;
      },
      'plugin:fs|exists': ({ path }) => files.has(path as string) && !host.hiddenFromExists.has(path as string),
      'plugin:fs|rename': ({ oldPath, newPath, options }) => {
        const bytes = files.get(oldPath as string);
        if (!bytes) throw missing(oldPath as string);
        if ((options as { noReplace?: boolean }).noReplace && files.has(newPath as string)) throw new Error('File exists (os error 17)');
        files.delete(oldPath as string);
        files.set(newPath as string, bytes);
        versions.set(newPath as string, versions.get(oldPath as string) ?? '');
        versions.delete(oldPath as string);
        return null;
      },
      'plugin:dialog|message': (args) => {
        host.messages.push(args as unknown as ShownMessage);
        return args.buttons === 'YesNo' ? (host.answers.shift() ?? 'No') : 'Ok';
      },
      'plugin:dialog|save': () => host.dialogPath,
      'plugin:dialog|open': () => host.dialogPath,
      'plugin:window|set_title': () => null,
    });
    setTransport(host.standIn);
  });
  afterEach(() => setTransport(null));
  return () => host;
}
