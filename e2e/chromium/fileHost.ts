// The host's file-system and dialog commands answered from Node, on the real
// file system inside one temporary folder, for pages under test.
import { constants } from 'node:fs';
import { access, link, mkdir, mkdtemp, readFile, rm, unlink, rename as renameFile, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';

/** A message box the page asked for. */
export interface ShownMessage {
  message: string;
  title?: string;
  kind?: string;
  buttons?: string;
}

export interface FileHost {
  /** The temporary folder; every path the page uses must lie inside it. */
  root: string;
  /** Message boxes shown so far. */
  messages: ShownMessage[];
  /** Answers to Yes/No questions, taken in order ("No" when none is left). */
  answers: string[];
  /** Paths the open and save dialogs answer, taken in order (null when none is left). */
  dialogPaths: Array<string | null>;
  /** Answers a command, or throws the host's failure text. */
  handle(cmd: string, args: Record<string, unknown>): Promise<unknown>;
  /** A path inside the folder. */
  file(name: string): string;
  remove(): Promise<void>;
}

/** The commands a file host answers. */
export const fileHostCommands = [
  'plugin:fs|read_file',
  'plugin:fs|read_text_file',
  'plugin:fs|write_text_file',
  'plugin:fs|write_file',
  'plugin:fs|exists',
  'plugin:fs|rename',
  'plugin:fs|mkdir',
  'plugin:dialog|message',
  'plugin:dialog|save',
  'plugin:dialog|open',
];

export async function createFileHost(): Promise<FileHost> {
  const root = await mkdtemp(path.join(tmpdir(), 'quillora-files-'));
  const inside = (value: unknown): string => {
    const resolved = path.resolve(String(value));
    if (!resolved.startsWith(root + path.sep)) throw new Error(`outside the test folder: ${resolved}`);
    return resolved;
  };
  const host: FileHost = {
    root,
    messages: [],
    answers: [],
    dialogPaths: [],
    file: (name) => path.join(root, name),
    remove: () => rm(root, { recursive: true, force: true }),
    async handle(cmd, args) {
      switch (cmd) {
        case 'plugin:fs|read_file': {
          // A read by ticket answers an address that gives the bytes, as the host's does.
          const bytes = await readFile(inside(args.path));
          const url = (args.options as { url?: boolean } | undefined)?.url;
          return url ? { url: `data:application/octet-stream;base64,${bytes.toString('base64')}`, size: bytes.length } : bytes.toString('base64');
        }
        case 'plugin:fs|read_text_file':
          return (await readFile(inside(args.path), 'utf8')).replace(/^\uFEFF/, '');
        case 'plugin:fs|write_text_file':
          // A page that writes megabytes sends them to an address; this host has none, and says so.
          if ((args.options as { url?: boolean } | undefined)?.url) throw new Error('writes by ticket are not served by the test file host');
          await writeFile(inside(args.path), String(args.contents));
          return null;
        case 'plugin:fs|write_file':
          await writeFile(inside(args.path), Buffer.from(String(args.data), 'base64'));
          return null;
        case 'plugin:fs|exists':
          return access(inside(args.path), constants.F_OK).then(
            () => true,
            () => false,
          );
        case 'plugin:fs|rename': {
          const from = inside(args.oldPath);
          const to = inside(args.newPath);
          if ((args.options as { noReplace?: boolean } | undefined)?.noReplace) {
            await link(from, to);
            await unlink(from);
          } else {
            await renameFile(from, to);
          }
          return null;
        }
        case 'plugin:fs|mkdir':
          await mkdir(inside(args.path), { recursive: Boolean((args.options as { recursive?: boolean })?.recursive) });
          return null;
        case 'plugin:dialog|message':
          host.messages.push(args as unknown as ShownMessage);
          return args.buttons === 'YesNo' ? (host.answers.shift() ?? 'No') : 'Ok';
        case 'plugin:dialog|save':
        case 'plugin:dialog|open':
          return host.dialogPaths.shift() ?? null;
        default:
          throw new Error(`command ${cmd} not found`);
      }
    },
  };
  return host;
}
