// An SVG text drawn once onto a canvas and encoded once as a PNG. The image
// decoder gets the text as a base64 data URL made natively (a Blob's own
// address would taint the canvas, and percent-encoding in script costs a
// copy of up to three times the text); the canvas's pixels are let go as
// soon as the PNG is made.
import { captureStep } from './captureSteps';
import { readAsDataURL } from './imageParts';

/** What to draw: an SVG of `width` × `height` units at `pixelRatio`, on `background` when given. */
export interface RasterRequest {
  text: string;
  width: number;
  height: number;
  pixelRatio: number;
  background?: string;
}

/** The next frame, or at once where the page draws none (a hidden window keeps no frames coming). */
function nextFrame(): Promise<void> {
  return new Promise((resolve) => {
    const timer = setTimeout(resolve, 100);
    requestAnimationFrame(() => {
      clearTimeout(timer);
      resolve();
    });
  });
}

/** The image behind `url`, decoded; images inside an SVG are drawn only once it is. */
async function loadImage(url: string): Promise<HTMLImageElement> {
  const image = new Image();
  await new Promise<void>((resolve, reject) => {
    image.onload = () => resolve();
    image.onerror = () => reject(new Error('The map image could not be drawn.'));
    image.src = url;
  });
  await image.decode().catch(() => undefined);
  await nextFrame();
  return image;
}

/**
 * The SVG drawn on a canvas of whole pixels (the fraction cut off, so a
 * lowered ratio never rounds past a canvas's limits) and encoded as PNG;
 * null without a 2D context. An image that cannot be drawn or encoded rejects.
 */
export async function rasterizeSvgText(request: RasterRequest): Promise<Blob | null> {
  const { text, width, height, pixelRatio, background } = request;
  const canvas = document.createElement('canvas');
  try {
    let at = performance.now();
    const url = await readAsDataURL(new Blob([text], { type: 'image/svg+xml' }));
    at = captureStep('image address', at);
    const image = await loadImage(url);
    at = captureStep('image decoded', at);
    canvas.width = Math.floor(width * pixelRatio);
    canvas.height = Math.floor(height * pixelRatio);
    const context = canvas.getContext('2d');
    if (!context) return null;
    if (background) {
      context.fillStyle = background;
      context.fillRect(0, 0, canvas.width, canvas.height);
    }
    context.scale(pixelRatio, pixelRatio);
    context.drawImage(image, 0, 0, width, height);
    at = captureStep('drawn', at);
    const png = await new Promise<Blob>((resolve, reject) => {
      canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error('The map image could not be encoded.'))), 'image/png', 1);
    });
    captureStep('encoded', at);
    return png;
  } finally {
    // A large map's canvas holds hundreds of megabytes until collected; give them back now.
    canvas.width = 0;
    canvas.height = 0;
  }
}
