import { describe, expect, it } from 'vitest';
import type { SwitchSettingName } from './keys';
import { storeSettings, useMemoryStorage } from './testStorage';
import { readSwitch, writeSwitch } from './switches';

const storage = useMemoryStorage();

const onByDefault: SwitchSettingName[] = [
  'showBanner', 'mindColorful', 'mindCenterSelected', 'autoHeadingOnEmpty', 'startWithExample',
  'linkFromClipboard', 'statusBar', 'statusBarChars', 'statusBarWords', 'statusBarReadTime',
  'statusBarTasks', 'checkboxConfetti', 'checkboxFireworks', 'frontmatterCollapsed',
];
const offByDefault: SwitchSettingName[] = [
  'mindNodeNumbers', 'foldMemory', 'mindFlora', 'syncHeadingFilename', 'stickersEnabled',
  'checkboxRipple', 'checkboxShake', 'focusMode', 'typewriterMode', 'docsMode', 'splitView',
];

describe('reading a switch', () => {
  const readings = (name: SwitchSettingName) =>
    [null, 'true', 'false', 'TRUE', 'FALSE', '1', '0', ''].map((stored) => {
      storage().clear();
      storeSettings(storage(), { [name]: stored });
      return readSwitch(name);
    });

  it.each(onByDefault)('%s is off only for the exact text "false"', (name) => {
    expect(readings(name)).toEqual([true, true, false, true, true, true, true, true]);
  });

  it.each(offByDefault)('%s is on only for the exact text "true"', (name) => {
    expect(readings(name)).toEqual([false, true, false, false, false, false, false, false]);
  });
});

describe('writing a switch', () => {
  it.each([true, false])('stores %s as its text and reads it back', (on) => {
    for (const name of [...onByDefault, ...offByDefault]) {
      expect(writeSwitch(name, on)).toBe(on);
      expect(storage().getItem(`quillora.${name}`)).toBe(String(on));
      expect(readSwitch(name)).toBe(on);
    }
  });
});
