// The settings that have a setter of their own, grouped by the kind of setter,
// and the setter signatures the store's state type is made of. It depends on
// the settings layer only, so the state types and the actions can both read it.
import type { ChoiceValues, NumberSettingName } from '../settings';

type Setter<K extends string> = `set${Capitalize<K>}`;

/** Switches with a plain setter. */
export const switchSetterNames = [
  'startWithExample',
  'linkFromClipboard',
  'showBanner',
  'mindNodeNumbers',
  'mindColorful',
  'mindCenterSelected',
  'mindFlora',
  'syncHeadingFilename',
  'autoHeadingOnEmpty',
  'statusBar',
  'statusBarChars',
  'statusBarWords',
  'statusBarReadTime',
  'statusBarTasks',
  'stickersEnabled',
  'checkboxConfetti',
  'checkboxRipple',
  'checkboxShake',
  'checkboxFireworks',
  'frontmatterCollapsed',
] as const;

/** Switches flipped by a toggle action. */
export const toggleNames = ['focusMode', 'typewriterMode', 'docsMode'] as const;

/** Choices stored as passed, and the three stored as their default when foreign. */
export const choiceSetterNames = [
  'startMode',
  'windowMode',
  'mindRenderer',
  'editorTheme',
  'editorThemeMode',
  'mindEdgeShape',
  'structuredNodeFill',
  'structuredEdgeShape',
  'imageSaveDir',
  'lineEnding',
  'checkboxShape',
  'bgFloraStyle',
  'windowMaterial',
] as const;

type ChoiceSetterName = (typeof choiceSetterNames)[number];

export type SwitchSetters = { [K in (typeof switchSetterNames)[number] as Setter<K>]: (on: boolean) => void };
export type ToggleActions = { [K in (typeof toggleNames)[number] as `toggle${Capitalize<K>}`]: () => void };
export type NumberSetters = { [K in NumberSettingName as Setter<K>]: (value: number) => void };
export type ChoiceSetters = { [K in ChoiceSetterName as Setter<K>]: (value: ChoiceValues[K]) => void };
