import type { UpdatePhase } from './updateState';

const MB = 1_048_576;

/** The download's percentage (rounded, at most 100), or null without a usable size. */
export function progressPercent(received: number, total: number | null): number | null {
  if (typeof total !== 'number' || total === 0) return null;
  return Math.min(100, Math.round((received / total) * 100));
}

/** The count under the track: "1.5 / 12.0 MB" with a size, "3.2 MB" without. */
export function progressText(received: number, total: number | null): string {
  const mb = (bytes: number) => (bytes / MB).toFixed(1);
  return typeof total === 'number' ? `${mb(received)} / ${mb(total)} MB` : `${mb(received)} MB`;
}

/** Notes that are a web address (http:// or https://, any case) rather than text. */
export function isWebAddress(notes: string | null): notes is string {
  return notes !== null && /^https?:\/\//i.test(notes);
}

/** The dialog's title key for a phase. */
export function updateTitle(phase: UpdatePhase): string {
  switch (phase) {
    case 'checking':
      return 'update.title.checking';
    case 'uptodate':
    case 'unsupported':
      return 'update.title.uptodate';
    case 'ready':
      return 'update.title.ready';
    case 'error':
      return 'update.title.error';
    default:
      return 'update.title.available';
  }
}
