// What the garden worker answers: the mind map's stems and blooms planted,
// foliage grown around them, the picture as an SVG data URL.
import { flora } from './index';
import { gardenOptions, type GardenReply, type GardenRequest } from './gardenProtocol';

/** The reply to one request; failures become {url: null, error}. */
export function answerGarden(request: GardenRequest): GardenReply {
  try {
    const art = flora(gardenOptions(request));
    try {
      return { id: request.id, url: art.toDataURL() };
    } finally {
      art.dispose();
    }
  } catch (error) {
    return { id: request.id, url: null, error: String(error) };
  }
}
