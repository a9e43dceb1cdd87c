import type { TableRow } from '../tableRow';

/** English text shown over the map pane while a large map is first built. */
export const mapBuildRows: readonly TableRow[] = [['rf.building', 'Building the map…']];
