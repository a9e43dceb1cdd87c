import { describe, expect, it } from 'vitest';
import { choiceSettingNames, numberSettingNames, settingKeys, settingNames, switchSettingNames } from './keys';
import { readRecentFiles, readStickers } from './lists';
import { readChoice } from './choices';
import { readNumber } from './numbers';
import { readSettings } from './snapshot';
import { readSwitch, switchDefaults } from './switches';
import { storeSettings, useMemoryStorage } from './testStorage';

const storage = useMemoryStorage();

describe('the settings keys', () => {
  it('are 69 distinct names, each stored under "quillora." and its name', () => {
    expect(new Set(settingNames).size).toBe(69);
    for (const name of settingNames) expect(settingKeys[name]).toBe(`quillora.${name}`);
  });
});

describe('readSettings', () => {
  it('gives every default on a fresh storage', () => {
    expect(readSettings()).toEqual({
      maxHeadingLevel: 3,
      circularBorderDepth: 1,
      editorFontSize: 16,
      editorLineHeight: 1.7,
      editorListIndent: 4,
      checkboxRadius: 4,
      mindEdgeWidth: 2,
      mindHGap: 60,
      mindVGap: 16,
      fishboneAngle: 60,
      stickerDensity: 4,
      stickerMinSpace: 64,
      bgEffectAmount: 4,
      bgEffectSpeed: 100,
      bgEffectScale: 100,
      bgEffectOpacity: 70,
      bgFloraIntrude: 50,
      acrylicTint: 65,
      splitRatio: 0.5,
      // Each switch's own default is checked in switches.test.ts.
      ...switchDefaults,
      themeColor: '#4a7cf0',
      mindDirectionDefault: 'side',
      mindRenderer: 'canvas',
      editorTheme: 'default',
      editorThemeMode: 'light',
      checkboxShape: 'circle',
      mindEdgeShape: 'curve',
      structuredNodeFill: 'tint',
      structuredEdgeShape: 'step',
      imageSaveDir: 'assets',
      lineEnding: 'auto',
      startMode: 'editor',
      windowMode: 'window',
      bgEffect: 'none',
      bgFloraStyle: 'tovrel',
      windowMaterial: 'none',
      editorThemePresets: [],
      stickers: [],
      recentFiles: [],
    });
  });

  it('takes stored values into the store fields, the direction as the default direction', () => {
    storeSettings(storage(), { mindDirection: 'down', bgEffect: 'flora', splitView: 'true', recentFiles: '["/a.md"]' });
    expect(readSettings()).toMatchObject({
      mindDirectionDefault: 'down',
      bgEffect: 'flora',
      bgEffectAmount: 7,
      splitView: true,
      recentFiles: ['/a.md'],
    });
  });
});

describe('the readers', () => {
  it('never write, whatever the storage holds', () => {
    const junk = ['', ' ', 'x', 'true', 'false', 'null', '[1,2]', '{"a":1}', '1e999', '0x10', '-1', 'TRUE'];
    settingNames.forEach((name, index) => {
      storage().setItem(settingKeys[name], junk[index % junk.length] ?? '');
    });
    storage().removeItem('quillora.bgFloraIntrude');
    storage().removeItem('quillora.bgEffectSpeed');
    const before = storage().snapshot();
    for (const name of numberSettingNames) readNumber(name);
    for (const name of switchSettingNames) readSwitch(name);
    for (const name of choiceSettingNames) readChoice(name);
    readStickers();
    readRecentFiles();
    expect(storage().snapshot()).toEqual(before);
  });
});
