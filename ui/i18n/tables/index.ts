import { chineseRows } from './zh';
import { japaneseRows } from './ja';
import { koreanRows } from './ko';
import { menusAndDialogsRows } from './en/menusAndDialogs';
import { settingsDialogRows } from './en/settingsDialog';
import { fileSafetyRows } from './en/fileSafety';
import { themesEditorConversionRows } from './en/themesEditorConversion';
import { mapBuildRows } from './en/mapBuild';
import type { TableRow } from './tableRow';

export type { TableRow } from './tableRow';

/** Every English row in table order, the order of the translation template. */
export const englishRows: readonly TableRow[] = [
  ...menusAndDialogsRows,
  ...settingsDialogRows,
  ...themesEditorConversionRows,
  ...fileSafetyRows,
  ...mapBuildRows,
];

/** The rows of each built-in table, by language code. */
export const builtinRows: ReadonlyMap<string, readonly TableRow[]> = new Map([
  ['en', englishRows],
  ['ko', koreanRows],
  ['ja', japaneseRows],
  ['zh', chineseRows],
]);
