// The setters of the user settings. Each stores its value by the settings
// layer's rules first (a refused write is thrown before the field changes),
// then sets the field to the value stored.
import type { Locale } from '../../i18n';
import { currentLanguage, listCustomLocales } from '../../i18n';
import {
  readEffectParam,
  readSettings,
  writeChoice,
  writeNumber,
  writeSwitch,
  writeThemeColor,
  type ChoiceValues,
} from '../settings';
import { numberSettingNames } from '../settings/keys';
import { patch } from './patch';
import { choiceSetterNames, switchSetterNames, toggleNames } from './settingSetters';
import type { AppState, GetState, SetState, SettingsActions } from './types';

function setterName<K extends string>(name: K, prefix = 'set'): string {
  return prefix + name[0]!.toUpperCase() + name.slice(1);
}

/** Two custom-language lists with the same languages and texts. */
function sameLocales(a: readonly Locale[], b: readonly Locale[]): boolean {
  return (
    a.length === b.length &&
    a.every((locale, i) => {
      const other = b[i]!;
      if (locale.code !== other.code || locale.name !== other.name) return false;
      if (locale.messages === other.messages) return true;
      if (locale.messages.size !== other.messages.size) return false;
      for (const [key, text] of locale.messages) if (other.messages.get(key) !== text) return false;
      return true;
    })
  );
}

/** `fresh` with every list that reads the same as the current one replaced by the current one. */
function keepEqualLists(state: AppState, fresh: Partial<AppState>): Partial<AppState> {
  const kept: Record<string, unknown> = { ...fresh };
  for (const [key, value] of Object.entries(fresh)) {
    const old = state[key as keyof AppState];
    if (value === old) continue;
    if (Array.isArray(value) && Array.isArray(old) && JSON.stringify(value) === JSON.stringify(old)) kept[key] = old;
  }
  return kept as Partial<AppState>;
}

export function settingsActions(set: SetState, get: GetState): SettingsActions {
  const actions: Record<string, unknown> = {};
  const setField = (field: keyof AppState, value: unknown): void => set((s) => patch(s, { [field]: value }));

  for (const name of switchSetterNames) {
    actions[setterName(name)] = (on: boolean) => setField(name, writeSwitch(name, on));
  }
  for (const name of toggleNames) {
    actions[setterName(name, 'toggle')] = () => setField(name, writeSwitch(name, !get()[name]));
  }
  for (const name of numberSettingNames) {
    actions[setterName(name)] = (value: number) => setField(name, writeNumber(name, value));
  }
  for (const name of choiceSetterNames) {
    actions[setterName(name)] = (value: ChoiceValues[typeof name]) => setField(name, writeChoice(name, value as never));
  }

  const typed = actions as unknown as Omit<SettingsActions, 'setThemeColor' | 'setBgEffect' | 'reloadSettings'>;
  return {
    ...typed,

    setThemeColor: (color) => {
      const written = writeThemeColor(color);
      if (written !== null) setField('themeColor', written);
    },

    setBgEffect: (effect) => {
      const written = writeChoice('bgEffect', effect as ChoiceValues['bgEffect']);
      set((s) =>
        patch(s, {
          bgEffect: written,
          bgEffectAmount: readEffectParam('amount', written),
          bgEffectSpeed: readEffectParam('speed', written),
          bgEffectScale: readEffectParam('scale', written),
          bgEffectOpacity: readEffectParam('opacity', written),
        }),
      );
    },

    reloadSettings: () =>
      set((s) => {
        const settings = readSettings();
        const customLocales = listCustomLocales();
        return patch(s, {
          ...keepEqualLists(s, settings),
          language: currentLanguage(),
          customLocales: sameLocales(customLocales, s.customLocales) ? s.customLocales : customLocales,
          mindDirection: s.docMindType ?? settings.mindDirectionDefault,
        });
      }),
  };
}
