// The garden worker (a module worker): one garden per request, answered in
// the order requests arrive, one at a time; a raster cancelled by its
// renderer is answered with no picture at the next point it looks.
import { serveMessages } from './workerInbox';
import { drawScene, flora } from './index';
import { createGardenAnswerer, type GardenCanvas } from './gardenAnswer';
import type { GardenCancel, GardenRequest } from './gardenProtocol';

const answer = createGardenAnswerer({
  flora,
  drawScene,
  canvas: (width, height) => new OffscreenCanvas(width, height) as unknown as GardenCanvas,
  pause: () => new Promise((resolve) => setTimeout(resolve, 0)),
});

/** Requests not answered yet, and those of them cancelled. */
const open = new Set<number>();
const cancelled = new Set<number>();
let queue: Promise<void> = Promise.resolve();
serveMessages((event: MessageEvent<GardenRequest | GardenCancel>) => {
  const message = event.data;
  if ('cancel' in message) {
    if (open.has(message.cancel)) cancelled.add(message.cancel);
    return;
  }
  open.add(message.id);
  queue = queue.then(async () => {
    self.postMessage(await answer(message, () => cancelled.has(message.id)));
    open.delete(message.id);
    cancelled.delete(message.id);
  });
});
