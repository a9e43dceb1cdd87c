import type { TableRow } from '../tableRow';

/** Korean text shown over the map pane while a large map is first built. */
export const mapBuildRows: readonly TableRow[] = [['rf.building', '마인드맵을 만드는 중…']];
