// Asking the other windows whether one of them shows a file, and answering
// them. A window asks with a broadcast request; every other window replies
// with the request's id and whether its active document is that file, and a
// window that has it comes to the front by itself. Only the active document
// counts, not the other tabs. Senders are known by the host's stamp.
import { emit } from '../../host/bridge';
import { getAllWindows, setFocus, unminimize } from '../../host/window';
import { samePath } from '../files/paths';
import { appStore } from '../store';
import { currentWindowLabel } from './labels';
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

function activeDocumentIs(path: string): boolean {
  const { filePath } = appStore.getState();
  return Boolean(filePath) && samePath(filePath as string, path);
}

/**
 * True when this window or another one shows the file; that window is
 * brought to the front. Windows that do not reply within `fileFindWaitMs`
 * count as not showing it.
 */
export async function focusWindowWithFile(path: string): Promise<boolean> {
  const label = currentWindowLabel();
  if (label === '') return false;
  if (activeDocumentIs(path)) {
    void setFocus().catch(ignore);
    return true;
  }
  let others: number;
  try {
    others = (await getAllWindows()).filter((other) => other !== label).length;
  } catch {
    return false;
  }
  if (others === 0) return false;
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
    const onReply = (reply: Partial<FileFindReply>): void => {
      if (settled || reply.id !== id) return;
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
      if (typeof payload.path !== 'string' || typeof payload.id !== 'string') return;
      const match = activeDocumentIs(payload.path);
      if (match) void unminimize().catch(ignore).then(() => setFocus()).catch(ignore);
      const reply: FileFindReply = { id: payload.id, match };
      void emit(FILE_FIND_REPLY, reply).catch(ignore);
    });
  } catch {
    // Without answers this window simply counts as not showing the file.
  }
}
