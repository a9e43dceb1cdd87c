export { openSettings, setSettingsOpener } from './openSettings';
export { SettingsDialog, type SettingsDialogProps } from './SettingsDialog';
export { settingsSectionIds, settingsSectionList, shownSections, type SettingsSectionId } from './sections';
