import type { TableRow } from '../tableRow';

/** Japanese text shown over the map pane while a large map is first built. */
export const mapBuildRows: readonly TableRow[] = [['rf.building', 'マインドマップを作成中…']];
