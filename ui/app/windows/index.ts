export { fileFindWaitMs, focusWindowWithFile, listenFileFind } from './fileFind';
export { currentWindowLabel, nextWindowLabel } from './labels';
export { newWindowUrl, openInNewWindow } from './newWindow';
export { initSettingsSync, settingsSnapshotWaitMs } from './settingsSync';
