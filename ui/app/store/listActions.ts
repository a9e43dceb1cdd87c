// The stored lists: recent files, the sticker library and the editor themes.
import {
  clearRecentFiles,
  maxRecentFiles,
  maxStickers,
  writeChoice,
  writeRecentFiles,
  writeStickers,
  writeThemePresets,
} from '../settings';
import { builtinThemePresets, defaultThemeId, type ThemePreset } from '../../themes';
import type { ListActions, SetState, GetState } from './types';

export function listActions(set: SetState, get: GetState): ListActions {
  const storePresets = (presets: ThemePreset[]): void => {
    writeThemePresets(presets);
    set(() => ({ editorThemePresets: presets }));
  };

  return {
    addRecentFile: (path) => {
      const { recentFiles } = get();
      if (recentFiles[0] === path) return;
      const next = [path, ...recentFiles.filter((entry) => entry !== path)].slice(0, maxRecentFiles);
      writeRecentFiles(next);
      set(() => ({ recentFiles: next }));
    },

    removeRecentFile: (path) => {
      const { recentFiles } = get();
      if (!recentFiles.includes(path)) return;
      const next = recentFiles.filter((entry) => entry !== path);
      writeRecentFiles(next);
      set(() => ({ recentFiles: next }));
    },

    clearRecentFiles: () => {
      clearRecentFiles();
      set((s) => (s.recentFiles.length === 0 ? s : { recentFiles: [] }));
    },

    addStickers: (records) => {
      const next = [...get().stickers, ...records].slice(0, maxStickers);
      try {
        writeStickers(next);
      } catch {
        return false;
      }
      set(() => ({ stickers: next }));
      return true;
    },

    removeSticker: (id) => {
      const next = get().stickers.filter((record) => record.id !== id);
      try {
        writeStickers(next);
      } catch {
        // The library in this window still loses the sticker.
      }
      set(() => ({ stickers: next }));
    },

    addEditorThemePreset: (preset) => {
      const presets = [...get().editorThemePresets, preset];
      writeThemePresets(presets);
      const editorTheme = writeChoice('editorTheme', preset.id);
      set(() => ({ editorThemePresets: presets, editorTheme }));
    },

    updateEditorThemePreset: (id, changes) =>
      storePresets(
        get().editorThemePresets.map((preset) =>
          preset.id !== id
            ? preset
            : {
                ...preset,
                ...(changes.name !== undefined ? { name: changes.name } : {}),
                tokens: changes.tokens ? { ...preset.tokens, ...changes.tokens } : preset.tokens,
                dark: changes.dark ? { ...preset.dark, ...changes.dark } : preset.dark,
              },
        ),
      ),

    removeEditorThemePreset: (id) => {
      storePresets(get().editorThemePresets.filter((preset) => preset.id !== id));
      if (get().editorTheme === id) set(() => ({ editorTheme: writeChoice('editorTheme', defaultThemeId) }));
    },

    resetEditorThemePreset: (id) => {
      const builtin = builtinThemePresets.find((preset) => preset.id === id);
      if (!builtin) return;
      storePresets(
        get().editorThemePresets.map((preset) =>
          preset.id === id ? { ...builtin, tokens: { ...builtin.tokens }, dark: { ...builtin.dark } } : preset,
        ),
      );
    },
  };
}
