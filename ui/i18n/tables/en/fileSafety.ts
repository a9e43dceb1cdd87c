import type { TableRow } from '../tableRow';

/** English texts of the file operations' own messages, after the rest of the table. */
export const fileSafetyRows: readonly TableRow[] = [
  ['file.saveFailed', 'Could not save {name}.\n{error}'],
  ['file.invalidText', '{name} is not valid UTF-8 text. Its invalid bytes are shown as “\uFFFD”, and it is not saved automatically.'],
  ['file.saveInvalidText', '{name} was not valid UTF-8 text. Saving replaces its invalid bytes with “\uFFFD” for good. Save anyway?'],
  ['file.closeConfirm', '{name} has unsaved changes. Close it anyway?'],
  ['frontmatter.fenceLine', 'A line holding only “---” would end the properties there, so this text cannot be saved yet. Change or remove that line.'],
  ['file.changedOnDisk', '{name} was changed on disk by another program while you had unsaved changes here.'],
  ['file.reloadFromDisk', 'Reload (discard my changes)'],
  ['file.keepMine', 'Keep mine (overwrite the file)'],
  ['settings.storageFull', 'Settings could not be saved: the disk that holds them is full. Free some space, then change the setting again.'],
  ['file.isFolder', 'This is a folder, not a document, so it was not opened:\n{path}'],
];
