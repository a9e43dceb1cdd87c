// Starts a text-band worker (a module worker holding its own engine). Light:
// the page itself loads no engine for it.

/** A new text-band worker; messages as in bandJobs.ts. */
export function startBandWorker(): Worker {
  return new Worker(new URL('./floraText.ts', import.meta.url), { type: 'module' });
}
