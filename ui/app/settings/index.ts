export {
  accentSwatches,
  choiceDefault,
  defaultThemeColor,
  mindRendererNames,
  readChoice,
  resolveMindRenderer,
  windowMaterials,
  writeChoice,
  writeThemeColor,
  type CheckboxShape,
  type ChoiceValues,
  type EdgeShape,
  type LineEnding,
  type MindRenderer,
  type NodeFill,
  type StartMode,
  type WindowMaterial,
  type WindowMode,
} from './choices';
export {
  settingKeys,
  settingNames,
  settingsKeyPrefix,
  type ChoiceSettingName,
  type ListSettingName,
  type NumberSettingName,
  type SettingName,
  type SwitchSettingName,
} from './keys';
export { sameKeySet } from './keySets';
export {
  clearRecentFiles,
  isStickerRecord,
  maxRecentFiles,
  maxStickers,
  readRecentFiles,
  readStickers,
  writeRecentFiles,
  writeStickers,
  type StickerRecord,
} from './lists';
export { numberRange, readBgFloraIntrude, readEffectParam, readNumber, settleNumber, writeNumber } from './numbers';
export { isThemePreset, purgeBuiltinPresets, readThemePresets, writeThemePresets } from './presets';
export * from './ranges';
export { readSettings, type SettingsFields } from './snapshot';
export { effectiveListIndent, starterDocument } from './starter';
export { readSwitch, switchDefaults, writeSwitch } from './switches';
export { checkSettingsStorage, onSettingsStorageFull } from './storageSpace';
export {
  backgroundEffects,
  effectParams,
  floraEffectDefaults,
  isBackgroundEffect,
  type BackgroundEffect,
  type EffectParam,
} from '../../effects/effectSettings';
export { STYLE_NAMES, isFlowerStyleName, type FlowerStyleName } from '../../flowers/styleNames';
export { isMindDirection, isStructuredDirection, mindDirections, type MindDirection } from '../../mindmap/directions';
