export { appStore, buildAppStore, useAppStore } from './appStore';
export { createAppStore, type AppStore } from './createAppStore';
export {
  docFromText,
  docMindTypeOf,
  findDocument,
  openDocuments,
  untitledDoc,
  writeFoldAnchors,
  type OpenDocument,
} from './documents';
export type { AppState, DocumentState, TabRecord, ViewMode, WrittenText } from './types';
