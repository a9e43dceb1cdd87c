// The garden worker (a module worker): one garden per request, answered in
// the order requests arrive.
import { serveMessages } from './workerInbox';
import { answerGarden } from './gardenAnswer';
import type { GardenRequest } from './gardenProtocol';

serveMessages((event: MessageEvent<GardenRequest>) => self.postMessage(answerGarden(event.data)));
