export {
  checkForUpdate,
  downloadUpdate,
  installUpdate,
  retryUpdate,
  scheduleUpdateChecks,
  updaterSupported,
  useUpdatePlatform,
  type OfferedUpdate,
  type UpdatePlatform,
} from './operations';
export { isWebAddress, progressPercent, progressText, updateTitle } from './progress';
export { UpdateLayer } from './UpdateLayer';
export { UpdateRow } from './UpdateRow';
export {
  closeUpdateDialog,
  dismissUpdateNotice,
  getUpdateState,
  openUpdateDialog,
  setUpdateState,
  watchUpdateState,
  type UpdatePhase,
  type UpdateState,
} from './updateState';
