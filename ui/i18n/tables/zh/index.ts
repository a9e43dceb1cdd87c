import type { TableRow } from '../tableRow';
import { menusAndDialogsRows } from './menusAndDialogs';
import { settingsDialogRows } from './settingsDialog';
import { fileSafetyRows } from './fileSafety';
import { themesEditorConversionRows } from './themesEditorConversion';
import { mapBuildRows } from './mapBuild';

export { chineseStarterDocument } from './starterDocument';

/**
 * Every Simplified Chinese row, in the order of the English table. The Stickers section, the
 * banner, checkbox-celebration and status-bar rows, the status bar and the theme manager’s
 * font entries are absent: they show in English.
 */
export const chineseRows: readonly TableRow[] = [
  ...menusAndDialogsRows,
  ...settingsDialogRows,
  ...themesEditorConversionRows,
  ...fileSafetyRows,
  ...mapBuildRows,
];
