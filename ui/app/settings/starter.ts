import { translate } from '../../i18n/runtime';
import { editorListIndentRange } from './ranges';

/**
 * The indent that nests a list item under a "- " item: the list-indent setting
 * clamped to 2..5. Below 2 the item would leave its parent; from 6 on Markdown
 * reads it as the parent's text or as code.
 */
export function effectiveListIndent(indent: number): number {
  if (!Number.isFinite(indent)) return editorListIndentRange.def;
  return Math.min(5, Math.max(2, Math.round(indent)));
}

/** The starter document in the current language, its nested items indented by the list indent. */
export function starterDocument(indent: number): string {
  return translate('starter.doc', { pad: ' '.repeat(effectiveListIndent(indent)) });
}
