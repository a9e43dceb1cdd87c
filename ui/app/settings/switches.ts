import type { SwitchSettingName } from './keys';
import { readStored, writeStored } from './storage';

/** Each switch's default: on ones are off only for "false", off ones on only for "true". */
export const switchDefaults: Readonly<Record<SwitchSettingName, boolean>> = {
  showBanner: true,
  mindColorful: true,
  mindCenterSelected: true,
  autoHeadingOnEmpty: true,
  startWithExample: true,
  linkFromClipboard: true,
  statusBar: true,
  statusBarChars: true,
  statusBarWords: true,
  statusBarReadTime: true,
  statusBarTasks: true,
  checkboxConfetti: true,
  checkboxFireworks: true,
  frontmatterCollapsed: true,
  mindNodeNumbers: false,
  foldMemory: false,
  mindFlora: false,
  syncHeadingFilename: false,
  stickersEnabled: false,
  checkboxRipple: false,
  checkboxShake: false,
  focusMode: false,
  typewriterMode: false,
  docsMode: false,
  splitView: false,
};

/** A switch's value; only the exact text opposite to its default turns it the other way. */
export function readSwitch(name: SwitchSettingName): boolean {
  const stored = readStored(name);
  return switchDefaults[name] ? stored !== 'false' : stored === 'true';
}

/** Stores a switch as "true" or "false" and returns it. */
export function writeSwitch(name: SwitchSettingName, on: boolean): boolean {
  writeStored(name, on ? 'true' : 'false');
  return on;
}
