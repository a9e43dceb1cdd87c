import { defaultThemeId } from '../../themes';
import { openExternal } from '../files/links';
import { productPageUrl, releaseNotesUrl, userGuideUrl } from '../files/helpLinks';
import { openSettings } from '../settingsDialog/openSettings';
import { report } from '../shell/report';
import { appStore } from '../store';
import { checkForUpdate } from '../updates';
import type { Action } from './types';

const state = () => appStore.getState();

/** The Theme menu's commands; the editor-theme presets and the swatches are chosen with the helpers below. */
export const themeActions: readonly Action[] = [
  {
    id: 'tm.variantLight',
    checked: (s) => s.editorThemeMode === 'light',
    perform: () => state().setEditorThemeMode('light'),
  },
  {
    id: 'tm.variantDark',
    checked: (s) => s.editorThemeMode === 'dark',
    perform: () => state().setEditorThemeMode('dark'),
  },
  {
    id: 'theme.defaultPreset',
    checked: (s) => s.editorTheme === defaultThemeId,
    perform: () => state().setEditorTheme(defaultThemeId),
  },
  { id: 'theme.manage', perform: () => openSettings('themes') },
  { id: 'theme.customColor', perform: () => openSettings('appearance') },
];

/** The Help menu's commands; the addresses follow the interface language at each call. */
export const helpActions: readonly Action[] = [
  { id: 'help.guide', perform: () => report(openExternal(userGuideUrl())) },
  { id: 'help.releases', perform: () => report(openExternal(releaseNotesUrl())) },
  { id: 'help.site', perform: () => report(openExternal(productPageUrl())) },
  { id: 'update.check', perform: () => void checkForUpdate(true) },
  { id: 'help.about', perform: () => openSettings('about') },
];

/** Shows the editor in the theme preset `id` (or the default theme). */
export function chooseEditorTheme(id: string): void {
  state().setEditorTheme(id);
}

/** Makes `color` the accent colour. */
export function chooseAccent(color: string): void {
  state().setThemeColor(color);
}
