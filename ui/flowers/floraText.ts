// The text-band worker (a module worker): grows flowers beside the editor's
// text on canvases the page transfers to it, and animates their growth.
import { drawScene, flora } from './index';
import { createBandWorker, type BandRequest } from './bandJobs';

const scope = self as unknown as {
  requestAnimationFrame?: (tick: (time: number) => void) => number;
  postMessage(message: unknown): void;
  onmessage: ((event: MessageEvent<BandRequest>) => void) | null;
};

const worker = createBandWorker({
  flora,
  drawScene,
  now: () => performance.now(),
  requestFrame: scope.requestAnimationFrame ? (tick) => scope.requestAnimationFrame!(tick) : undefined,
  setTimer: (tick, ms) => setTimeout(tick, ms),
  post: (reply) => scope.postMessage(reply),
});

scope.onmessage = (event) => worker.handle(event.data);
