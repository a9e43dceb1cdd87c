// Asking the other windows whether one of them shows a file, and answering
// them. A window asks with a broadcast request; every other window replies
// with the request's id and whether its active document is that file (or the
// file it is opening), and a window that has it comes to the front by itself.
// Only the active document counts, not the other tabs. Paths are compared by
// the file they lead to. Senders are known by the host's stamp. A window this
// one created for a file and that has not replied yet (its page still loads)
// counts as showing that file.
import { emit } from '../../host/bridge';
import { getAllWindows, setFocus, unminimize } from '../../host/window';
import { findSameFile } from '../files/sameFile';
import { appStore } from '../store';
import { currentWindowLabel } from './labels';
import { currentOpenings, forgetOpeningIn, type Opening } from './opening';
import { listenToOtherWindows } from './stamped';

/** The longest time a window waits for the others' replies. */
export const fileFindWaitMs = 700;

const FILE_FIND = 'quillora://file-find';
const FILE_FIND_REPLY = 'quillora://file-find-reply';

interface FileFindRequest {
  from: string;
  id: string;
  path: string;
}

interface FileFindReply {
  id: string;
  match: boolean;
}

const ignore = (): void => {};

// Numbers this window's requests, so that the replies to each stay apart.
let requestCount = 0;

/** Whether the active document of this window is the file, or this window is opening it. */
async function showsHere(path: string): Promise<boolean> {
  const { filePath } = appStore.getState();
  const here = currentOpenings().flatMap((opening) => (opening.label === null ? [opening.path] : []));
  if (filePath) here.unshift(filePath);
  return (await findSameFile(path, here)) !== undefined;
}

/** The window this one created for the file and that has not spoken for itself yet, if any. */
async function createdFor(path: string): Promise<string | undefined> {
  const created = currentOpenings().filter((opening): opening is Opening & { label: string } => opening.label !== null);
  const found = await findSameFile(path, created.map((opening) => opening.path));
  return created.find((opening) => opening.path === found)?.label;
}

/**
 * True when this window or another one shows the file; that window is
 * brought to the front. Windows that do not reply within `fileFindWaitMs`
 * count as not showing it, except one this window created for the file.
 */
export async function focusWindowWithFile(path: string): Promise<boolean> {
  const label = currentWindowLabel();
  if (label === '') return false;
  if (await showsHere(path)) {
    void setFocus().catch(ignore);
    return true;
  }
  let windows: string[];
  try {
    windows = await getAllWindows();
  } catch {
    return false;
  }
  for (const opening of currentOpenings()) {
    if (opening.label !== null && !windows.includes(opening.label)) forgetOpeningIn(opening.label);
  }
  const others = windows.filter((other) => other !== label).length;
  if (others === 0) return false;
  const replied = new Set<string>();
  if (await askOthers(label, path, others, replied)) return true;
  // A window that replied speaks for itself from now on.
  for (const sender of replied) forgetOpeningIn(sender);
  const loading = await createdFor(path);
  if (loading === undefined) return false;
  void setFocus(loading).catch(ignore);
  return true;
}

/** Broadcasts a request for the file; true on the first match. Notes in `replied` who replied. */
function askOthers(label: string, path: string, others: number, replied: Set<string>): Promise<boolean> {
  const id = `${label}#${++requestCount}`;

  return new Promise<boolean>((resolve) => {
    let settled = false;
    let stop: (() => void) | undefined;
    let timer: ReturnType<typeof setTimeout> | undefined;
    let replies = 0;
    const settle = (answer: boolean): void => {
      if (settled) return;
      settled = true;
      clearTimeout(timer);
      stop?.();
      resolve(answer);
    };
    const onReply = (reply: Partial<FileFindReply>, sender: string): void => {
      if (settled || reply.id !== id) return;
      replied.add(sender);
      if (reply.match === true) settle(true);
      else if (++replies >= others) settle(false);
    };
    listenToOtherWindows<FileFindReply>(FILE_FIND_REPLY, label, onReply, { namesSender: false }).then(
      (remove) => {
        if (settled) return remove();
        stop = remove;
        timer = setTimeout(() => settle(false), fileFindWaitMs);
        const request: FileFindRequest = { from: label, id, path };
        // A request that cannot be sent reaches nobody: no reason to wait.
        emit(FILE_FIND, request).catch(() => settle(false));
      },
      () => settle(false),
    );
  });
}

/**
 * Answers the other windows' requests for as long as the page lives; a
 * window that has the file un-minimises and focuses itself. Registered once
 * per window before the interface renders; a failed registration is ignored.
 */
export async function listenFileFind(): Promise<void> {
  const label = currentWindowLabel();
  if (label === '') return;
  try {
    await listenToOtherWindows<FileFindRequest>(FILE_FIND, label, (payload) => {
      const { id, path } = payload;
      if (typeof path !== 'string' || typeof id !== 'string') return;
      void showsHere(path).then((match) => {
        if (match) void unminimize().catch(ignore).then(() => setFocus()).catch(ignore);
        const reply: FileFindReply = { id, match };
        return emit(FILE_FIND_REPLY, reply);
      }).catch(ignore);
    });
  } catch {
    // Without answers this window simply counts as not showing the file.
  }
}
