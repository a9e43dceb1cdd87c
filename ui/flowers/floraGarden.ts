// The garden worker (a module worker): one garden per request, answered in
// the order requests arrive, one at a time.
import { serveMessages } from './workerInbox';
import { drawScene, flora } from './index';
import { createGardenAnswerer, type GardenCanvas } from './gardenAnswer';
import type { GardenRequest } from './gardenProtocol';

const answer = createGardenAnswerer({
  flora,
  drawScene,
  canvas: (width, height) => new OffscreenCanvas(width, height) as unknown as GardenCanvas,
});

let queue: Promise<void> = Promise.resolve();
serveMessages((event: MessageEvent<GardenRequest>) => {
  queue = queue.then(async () => self.postMessage(await answer(event.data)));
});
