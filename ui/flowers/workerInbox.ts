// Keeps a worker's messages from its first moment. The engine's top-level
// await delays the rest of a worker's code, and a message that arrives while
// the worker has no handler is lost; import this before the engine.

type Handler = (event: MessageEvent) => void;

const queued: MessageEvent[] = [];
let handler: Handler | null = null;

self.onmessage = (event: MessageEvent) => {
  if (handler) handler(event);
  else queued.push(event);
};

/** Hands every message, those that came early first, to `serve`. */
export function serveMessages(serve: Handler): void {
  handler = serve;
  for (const event of queued.splice(0)) serve(event);
}
