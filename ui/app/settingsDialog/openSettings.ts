// How commands open the settings dialog: the window's shell registers the one
// opener while it is mounted; the menu actions call `openSettings`.
import type { SettingsSectionId } from './sections';

type Opener = (section: SettingsSectionId) => void;

let opener: Opener | null = null;

/** Opens the settings dialog at `section` (General when none is given). */
export function openSettings(section: SettingsSectionId = 'general'): void {
  opener?.(section);
}

/** Makes `open` the opener until the returned function is called. */
export function setSettingsOpener(open: Opener): () => void {
  opener = open;
  return () => {
    if (opener === open) opener = null;
  };
}
