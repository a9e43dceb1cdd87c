// What the find panel takes from the selection and shows as its count.
import type { MatchCount } from './findOperations';

/** Longest selection that opening the panel takes as the query. */
const SELECTION_QUERY_MAX = 200;

/** The selection text that opening the panel takes as its query, or null. */
export function selectionQuery(text: string): string | null {
  if (text === '' || text.length > SELECTION_QUERY_MAX || /[\r\n]/.test(text)) return null;
  return text;
}

/** The count as the panel shows it: nothing without a query, "No results", "current/total" or the total. */
export function countLabel(query: string, count: MatchCount, noResults: string): string {
  if (query === '') return '';
  if (count.total === 0) return noResults;
  return count.current > 0 ? `${count.current}/${count.total}` : String(count.total);
}
