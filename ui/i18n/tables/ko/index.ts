import type { TableRow } from '../tableRow';
import { menusAndDialogsRows } from './menusAndDialogs';
import { settingsDialogRows } from './settingsDialog';
import { fileSafetyRows } from './fileSafety';
import { themesEditorConversionRows } from './themesEditorConversion';
import { mapBuildRows } from './mapBuild';

export { koreanStarterDocument } from './starterDocument';

/** Every Korean row, in the order of the English table; Korean translates every key. */
export const koreanRows: readonly TableRow[] = [
  ...menusAndDialogsRows,
  ...settingsDialogRows,
  ...themesEditorConversionRows,
  ...fileSafetyRows,
  ...mapBuildRows,
];
