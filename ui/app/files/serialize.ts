import { applyEol, composeDocument } from '../../document';
import type { LineEnding } from '../settings';
import { appStore, type DocumentState } from '../store';

/** The file text of a document: frontmatter and body joined, line breaks as the setting (or the file) wants. */
export function serializeRecord(doc: DocumentState, lineEnding: LineEnding): string {
  return applyEol(composeDocument(doc.markdown, doc.frontmatter, doc.mindmapActivated), lineEnding, doc.fileEol);
}

/** The file text of the active document. */
export function serializeDocument(): string {
  const state = appStore.getState();
  return serializeRecord(state, state.lineEnding);
}
