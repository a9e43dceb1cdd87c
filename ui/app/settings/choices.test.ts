import { describe, expect, it } from 'vitest';
import { readChoice, resolveMindRenderer, writeChoice, writeThemeColor, type ChoiceValues, type MindRenderer } from './choices';
import type { ChoiceSettingName } from './keys';
import { storeSettings, useMemoryStorage } from './testStorage';

const storage = useMemoryStorage();

describe('reading a choice', () => {
  it.each<[ChoiceSettingName, string | null, string]>([
    ['themeColor', null, '#4a7cf0'],
    ['themeColor', '#AbCdEf', '#AbCdEf'],
    ['themeColor', '#abc', '#4a7cf0'],
    ['themeColor', 'red', '#4a7cf0'],
    ['themeColor', ' #abcdef', '#4a7cf0'],
    ['mindDirection', null, 'side'],
    ['mindDirection', 'radial', 'radial'],
    ['mindDirection', 'Radial', 'side'],
    ['mindRenderer', null, 'canvas'],
    ['mindRenderer', 'treeWidget', 'treeWidget'],
    ['mindRenderer', 'TreeWidget', 'canvas'],
    ['mindRenderer', 'elixir', 'canvas'],
    ['editorTheme', null, 'default'],
    ['editorTheme', '', 'default'],
    ['editorTheme', 'dusk', 'dusk'],
    ['editorThemeMode', 'dark', 'dark'],
    ['editorThemeMode', 'DARK', 'light'],
    ['checkboxShape', null, 'circle'],
    ['checkboxShape', 'rounded', 'rounded'],
    ['checkboxShape', 'Square', 'circle'],
    ['mindEdgeShape', null, 'curve'],
    ['mindEdgeShape', 'straight', 'straight'],
    ['structuredEdgeShape', null, 'step'],
    ['structuredNodeFill', null, 'tint'],
    ['structuredNodeFill', 'outline', 'outline'],
    ['imageSaveDir', null, 'assets'],
    ['imageSaveDir', '', ''],
    ['imageSaveDir', 'img/pasted', 'img/pasted'],
    ['lineEnding', 'crlf', 'crlf'],
    ['lineEnding', 'CRLF', 'auto'],
    ['startMode', 'mindmap', 'mindmap'],
    ['startMode', 'map', 'editor'],
    ['bgEffect', null, 'none'],
    ['bgEffect', 'leaves-green', 'leaves-green'],
    ['bgEffect', 'Snow', 'none'],
    ['bgFloraStyle', null, 'tovrel'],
    ['bgFloraStyle', 'paperGarden', 'paperGarden'],
    ['bgFloraStyle', 'papergarden', 'tovrel'],
    ['windowMaterial', 'mica', 'mica'],
    ['windowMaterial', 'Mica', 'none'],
  ])('%s stored as %j reads %j', (name, stored, expected) => {
    storeSettings(storage(), { [name]: stored });
    expect(readChoice(name)).toBe(expected);
  });

  it.each<[string | null, string | null, string]>([
    [null, null, 'window'],
    [null, 'false', 'single'],
    [null, 'true', 'window'],
    [null, 'FALSE', 'window'],
    ['bogus', 'false', 'single'],
    ['tab', 'false', 'tab'],
    ['window', 'false', 'window'],
    ['single', null, 'single'],
  ])('window mode %j with the older multi-window key %j reads %j', (mode, multiWindow, expected) => {
    storeSettings(storage(), { windowMode: mode, multiWindow });
    expect(readChoice('windowMode')).toBe(expected);
  });
});

describe('writing a choice', () => {
  it.each<[Exclude<ChoiceSettingName, 'themeColor'>, string, string]>([
    ['bgEffect', 'sunlight', 'sunlight'],
    ['bgEffect', 'fog', 'none'],
    ['bgFloraStyle', 'ukiyo', 'ukiyo'],
    ['bgFloraStyle', 'rose', 'tovrel'],
    ['windowMaterial', 'acrylic', 'acrylic'],
    ['windowMaterial', 'glass', 'none'],
    ['mindDirection', 'fishbone', 'fishbone'],
    ['lineEnding', 'lf', 'lf'],
    ['imageSaveDir', '', ''],
    ['editorTheme', 'dusk', 'dusk'],
  ])('%s set to %j is stored as %j', (name, value, stored) => {
    const field = writeChoice(name, value as ChoiceValues[typeof name]);
    expect(field).toBe(stored);
    expect(storage().getItem(`quillora.${name}`)).toBe(stored);
  });

  it('stores an accent colour only in the "#" and six hex digits form', () => {
    expect(writeThemeColor('#12AB9f')).toBe('#12AB9f');
    expect(storage().getItem('quillora.themeColor')).toBe('#12AB9f');
    for (const foreign of ['red', '#12ab9', '#12ab9f0', 'rgb(1, 2, 3)']) {
      expect(writeThemeColor(foreign)).toBeNull();
    }
    expect(storage().snapshot()).toEqual({ 'quillora.themeColor': '#12AB9f' });
  });
});

describe('resolveMindRenderer', () => {
  it.each<[MindRenderer, string, MindRenderer]>([
    ['treeWidget', 'radial', 'canvas'],
    ['treeWidget', 'down', 'canvas'],
    ['treeWidget', 'fishbone', 'canvas'],
    ['treeWidget', 'left', 'treeWidget'],
    ['treeWidget', 'side', 'treeWidget'],
    ['canvas', 'right', 'canvas'],
  ])('%s in the %s layout draws with %s', (renderer, direction, expected) => {
    expect(resolveMindRenderer(renderer, direction)).toBe(expected);
  });
});
