// The text-band worker (a module worker): grows flowers beside the editor's
// text on canvases the page transfers to it, and animates their growth; and
// draws the margin strips' finished gardens as pictures it hands back.
import { serveMessages } from './workerInbox';
import { drawScene, flora } from './index';
import { createBandWorker, type BandRequest, type PictureCanvas } from './bandJobs';

const scope = self as unknown as {
  requestAnimationFrame?: (tick: (time: number) => void) => number;
  postMessage(message: unknown, transfer: Transferable[]): void;
};

const worker = createBandWorker({
  flora,
  drawScene,
  now: () => performance.now(),
  requestFrame: scope.requestAnimationFrame ? (tick) => scope.requestAnimationFrame!(tick) : undefined,
  setTimer: (tick, ms) => setTimeout(tick, ms),
  post: (reply) => scope.postMessage(reply, reply.ok && reply.picture ? [reply.picture] : []),
  pictureCanvas: (width, height) => new OffscreenCanvas(width, height) as unknown as PictureCanvas,
});

serveMessages((event: MessageEvent<BandRequest>) => worker.handle(event.data));
