/** Numeric settings: read by the number rule, written after being brought to their step. */
export const numberSettingNames = [
  'maxHeadingLevel',
  'circularBorderDepth',
  'editorFontSize',
  'editorLineHeight',
  'editorListIndent',
  'checkboxRadius',
  'mindEdgeWidth',
  'mindHGap',
  'mindVGap',
  'fishboneAngle',
  'stickerDensity',
  'stickerMinSpace',
  'bgEffectAmount',
  'bgEffectSpeed',
  'bgEffectScale',
  'bgEffectOpacity',
  'bgFloraIntrude',
  'acrylicTint',
  'splitRatio',
] as const;

/** On/off settings, stored as "true" or "false". */
export const switchSettingNames = [
  'showBanner',
  'mindColorful',
  'mindCenterSelected',
  'autoHeadingOnEmpty',
  'startWithExample',
  'linkFromClipboard',
  'statusBar',
  'statusBarChars',
  'statusBarWords',
  'statusBarReadTime',
  'statusBarTasks',
  'checkboxConfetti',
  'checkboxFireworks',
  'frontmatterCollapsed',
  'mindNodeNumbers',
  'foldMemory',
  'mindFlora',
  'syncHeadingFilename',
  'stickersEnabled',
  'checkboxRipple',
  'checkboxShake',
  'focusMode',
  'typewriterMode',
  'docsMode',
  'splitView',
] as const;

/** Settings that hold one of a few words, or a free text. */
export const choiceSettingNames = [
  'themeColor',
  'mindDirection',
  'mindRenderer',
  'editorTheme',
  'editorThemeMode',
  'checkboxShape',
  'mindEdgeShape',
  'structuredNodeFill',
  'structuredEdgeShape',
  'imageSaveDir',
  'lineEnding',
  'startMode',
  'windowMode',
  'bgEffect',
  'bgFloraStyle',
  'windowMaterial',
] as const;

/** Settings stored as JSON arrays. */
export const listSettingNames = ['editorThemePresets', 'stickers', 'recentFiles'] as const;

/** One-time markers and older keys that feed newer settings; no store field of their own. */
export const markerSettingNames = [
  'editorThemesSeeded',
  'editorBuiltinsPurged',
  'multiWindow',
  'bgFloraFlow',
] as const;

/** Keys that the localization runtime owns. */
export const localizationSettingNames = ['language', 'customLocales'] as const;

export type NumberSettingName = (typeof numberSettingNames)[number];
export type SwitchSettingName = (typeof switchSettingNames)[number];
export type ChoiceSettingName = (typeof choiceSettingNames)[number];
export type ListSettingName = (typeof listSettingNames)[number];
export type SettingName =
  | NumberSettingName
  | SwitchSettingName
  | ChoiceSettingName
  | ListSettingName
  | (typeof markerSettingNames)[number]
  | (typeof localizationSettingNames)[number];

/** The prefix that every key of this program carries in local storage. */
export const settingsKeyPrefix = 'quillora.';

/** Every setting's name, in family order. */
export const settingNames: readonly SettingName[] = [
  ...numberSettingNames,
  ...switchSettingNames,
  ...choiceSettingNames,
  ...listSettingNames,
  ...markerSettingNames,
  ...localizationSettingNames,
];

/** The local-storage key of every setting; all access goes through this table. */
export const settingKeys: Readonly<Record<SettingName, string>> = Object.fromEntries(
  settingNames.map((name) => [name, settingsKeyPrefix + name]),
) as Record<SettingName, string>;
