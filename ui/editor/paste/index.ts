export { isCursorInCode } from '../cursorInCode';
export { htmlPasteHandler } from './htmlPaste';
export { htmlToMarkdown } from './htmlToMarkdown';
export { imagePasteHandler, saveClipboardImage } from './imagePaste';
export { imageTarget } from './imageTarget';
