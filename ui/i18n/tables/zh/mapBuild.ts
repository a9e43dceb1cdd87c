import type { TableRow } from '../tableRow';

/** Chinese text shown over the map pane while a large map is first built. */
export const mapBuildRows: readonly TableRow[] = [['rf.building', '正在生成思维导图…']];
