import { settingKeys, type SettingName } from './keys';
import { checkSettingsStorage, settingsStorageFull, storageFullError } from './storageSpace';

function storage(): Storage {
  return globalThis.localStorage;
}

/** The stored text of a setting, or null when its key is absent. */
export function readStored(name: SettingName): string | null {
  return storage().getItem(settingKeys[name]);
}

/**
 * Stores a setting's text; a refusal of the storage (quota, or a disk known
 * to be full) is thrown to the caller. Each write has the room left checked.
 */
export function writeStored(name: SettingName, text: string): void {
  void checkSettingsStorage();
  if (settingsStorageFull()) throw storageFullError();
  storage().setItem(settingKeys[name], text);
}

/** Removes a setting's key. */
export function removeStored(name: SettingName): void {
  storage().removeItem(settingKeys[name]);
}
