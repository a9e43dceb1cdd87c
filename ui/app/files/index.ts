export { startAutoSave, autoSaveDelayMs } from './autoSave';
export { DiskChangeBanner } from './DiskChangeBanner';
export { startDiskWatch } from './diskWatch';
export { suggestedSavePath } from './dialogFolder';
export { decodeFileBytes, isDamagedText, isFolderFailure, readDocumentText } from './fileText';
export { confirmWindowClose, newDocument, newMapDocument, requestTabClose, settleActiveDocument, switchTab } from './guard';
export { firstHeadingTitle, headingForEmptyFile, pathForHeading } from './headings';
export { openFile, openFileDialog, openRecentFile, type OpenFileOptions } from './open';
export {
  displayName,
  isMarkdownPath,
  markdownFileFilters,
  registerDisplayName,
  resolveLinkPath,
  samePath,
} from './paths';
export { findSameFile, sameFile } from './sameFile';
export { saveBlobWithDialog, saveDocument, saveDocumentAs, saveInPlace } from './save';
export { serializeDocument, serializeRecord } from './serialize';
export { copyFilePath } from './clipboard';
export { productPageUrl, releaseNotesUrl, userGuideUrl } from './helpLinks';
