export { fileFindWaitMs, focusWindowWithFile, listenFileFind } from './fileFind';
export { currentWindowLabel, nextWindowLabel } from './labels';
export { newWindowUrl, openInNewWindow } from './newWindow';
export { decideInTurn, holdQueriedFile, noteOpeningHere, releaseQueriedFile } from './opening';
export { initSettingsSync, settingsSnapshotWaitMs } from './settingsSync';
