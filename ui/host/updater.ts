import { invoke, listen } from './bridge';

// The host's updater: a signed manifest is checked, the package downloaded
// and verified, then installed for the next start.

/** What a download reports: its announced size first, then the bytes received since the last event. */
export type DownloadEvent =
  | { event: 'Started'; data: { contentLength?: number | null } }
  | { event: 'Progress'; data: { chunkLength: number } }
  | { event: 'Finished'; data?: unknown };

interface OfferRecord {
  rid: number;
  version: string;
  currentVersion: string;
  notes: string | null;
  date: string | null;
}

let nextChannel = 1;

/** An update the host offered; `download` and `install` work on it. */
export class Update {
  readonly version: string;
  readonly currentVersion: string;
  /** The release notes (text, or an address). */
  readonly body: string | null;
  readonly date: string | null;
  private readonly rid: number;

  constructor(record: OfferRecord) {
    this.rid = record.rid;
    this.version = record.version;
    this.currentVersion = record.currentVersion;
    this.body = record.notes;
    this.date = record.date;
  }

  /** Downloads and verifies the package; progress goes to this window only. */
  async download(onEvent?: (e: DownloadEvent) => void): Promise<void> {
    const channel = `updater://download/${this.rid}/${nextChannel++}`;
    const stop = await listen<DownloadEvent>(channel, (e) => onEvent?.(e.payload));
    try {
      await invoke('plugin:updater|download', { rid: this.rid, channel });
    } finally {
      stop();
    }
  }

  /** Puts the downloaded package in place of the program; it runs from the next start. */
  async install(): Promise<void> {
    await invoke('plugin:updater|install', { rid: this.rid });
  }
}

/** Asks the update endpoint: an `Update` when a newer version is offered, else null. */
export async function check(): Promise<Update | null> {
  const record = await invoke<OfferRecord | null>('plugin:updater|check');
  return record ? new Update(record) : null;
}
