// Conventions of image references: a size written at the end of the alt text
// ("Logo|200x100") and YouTube addresses that stand for a video player.

/** An alt text split into its text and the size it asks for. */
export interface ImageSizeAlt {
  alt: string;
  width?: number;
  height?: number;
}

const WITH_TEXT = /^([^\n]*)\|\s*(\d+)\s*(?:x\s*(\d+))?\s*$/;
const SIZE_ONLY = /^\s*(\d+)\s*(?:x\s*(\d+))?\s*$/;

/** The alt text without its size notation, and the width and height it names. */
export function parseImageSizeAlt(text: string): ImageSizeAlt {
  const withText = WITH_TEXT.exec(text);
  if (withText) return sized(withText[1]!.trim(), withText[2]!, withText[3]);
  const sizeOnly = SIZE_ONLY.exec(text);
  if (sizeOnly) return sized('', sizeOnly[1]!, sizeOnly[2]);
  return { alt: text };
}

function sized(alt: string, width: string, height: string | undefined): ImageSizeAlt {
  const result: ImageSizeAlt = { alt, width: parseInt(width, 10) };
  if (height !== undefined) result.height = parseInt(height, 10);
  return result;
}

const YOUTUBE = /(?:youtube\.com\/(?:watch\?(?:v=|.*&v=)|embed\/|shorts\/)|youtu\.be\/)([A-Za-z0-9_-]{11})/;

/** The 11-character id of the YouTube video an address names, or null. */
export function youtubeVideoId(url: string): string | null {
  return YOUTUBE.exec(url)?.[1] ?? null;
}

/** The permission list of every embedded YouTube player. */
export const youtubeIframeAllow =
  'accelerometer; autoplay; clipboard-write; encrypted-media; gyroscope; picture-in-picture; web-share';

/** The sandbox of an embedded player: enough for the player, nothing that reaches the page's bridge. */
export const youtubeIframeSandbox = 'allow-scripts allow-same-origin allow-presentation allow-popups';
