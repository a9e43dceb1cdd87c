import type { AppState } from '../store';

/** The key of the editor view: it is built anew whenever the document is replaced. */
export function editorKey(state: Pick<AppState, 'revision'>): string {
  return `editor-${state.revision}`;
}

/** The key of the map view: built anew with the document, the accent colour, the direction, the border depth or the numbering. */
export function mindKey(
  state: Pick<AppState, 'revision' | 'themeColor' | 'mindDirection' | 'circularBorderDepth' | 'mindNodeNumbers'>,
): string {
  return ['mind', state.revision, state.themeColor, state.mindDirection, state.circularBorderDepth, state.mindNodeNumbers].join('-');
}
