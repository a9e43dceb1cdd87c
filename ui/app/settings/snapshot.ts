import type { ThemePreset } from '../../themes/tokens';
import { readChoice, type ChoiceValues } from './choices';
import {
  choiceSettingNames,
  numberSettingNames,
  switchSettingNames,
  type ChoiceSettingName,
  type NumberSettingName,
  type SwitchSettingName,
} from './keys';
import { readRecentFiles, readStickers, type StickerRecord } from './lists';
import { readNumber } from './numbers';
import { readThemePresets } from './presets';
import { readSwitch } from './switches';

/** The store field of each choice: the default direction is kept apart from a document's own. */
type ChoiceField<K extends ChoiceSettingName> = K extends 'mindDirection' ? 'mindDirectionDefault' : K;

/** Every setting field of the application store that this layer reads (the language fields come from localization). */
export type SettingsFields = { [K in NumberSettingName]: number } & { [K in SwitchSettingName]: boolean } & {
  [K in ChoiceSettingName as ChoiceField<K>]: ChoiceValues[K];
} & {
  editorThemePresets: ThemePreset[];
  stickers: StickerRecord[];
  recentFiles: string[];
};

/**
 * Reads every setting into the store's fields, as when a window's store is built
 * or `reloadSettings` runs. Only the preset reader may write (its one-time seeding).
 */
export function readSettings(): SettingsFields {
  const fields: Record<string, unknown> = {};
  for (const name of numberSettingNames) fields[name] = readNumber(name);
  for (const name of switchSettingNames) fields[name] = readSwitch(name);
  for (const name of choiceSettingNames) fields[name === 'mindDirection' ? 'mindDirectionDefault' : name] = readChoice(name);
  fields.editorThemePresets = readThemePresets();
  fields.stickers = readStickers();
  fields.recentFiles = readRecentFiles();
  return fields as SettingsFields;
}
