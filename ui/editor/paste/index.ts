export { isCursorInCode } from '../cursorInCode';
export { htmlPasteHandler } from './htmlPaste';
export { imagePasteHandler, saveClipboardImage } from './imagePaste';
export { imageTarget } from './imageTarget';
