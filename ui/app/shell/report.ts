/** Runs an operation started from a key or a click, logging a failure it did not report itself. */
export function report(operation: Promise<unknown>): void {
  operation.catch((reason: unknown) => console.warn(reason));
}
