import { describe, expect, it } from 'vitest';
import { builtinLocales } from '../../i18n';
import { defaultLightTokens } from '../../themes';
import { countNotifications, useFreshStore } from './testStore';

const { state, storage } = useFreshStore();

const stored = (name: string): unknown => JSON.parse(storage().getItem(`quillora.${name}`) ?? 'null');

describe('recent files', () => {
  it('puts a path first, once, and keeps ten', () => {
    for (let i = 0; i < 12; i++) state().addRecentFile(`/f${i}.md`);
    state().addRecentFile('/f5.md');
    expect(state().recentFiles).toHaveLength(10);
    expect(state().recentFiles.slice(0, 3)).toEqual(['/f5.md', '/f11.md', '/f10.md']);
    expect(stored('recentFiles')).toEqual(state().recentFiles);
  });

  it('adding the first path again or removing an unknown one changes nothing', () => {
    state().addRecentFile('/a.md');
    const notified = countNotifications();
    state().addRecentFile('/a.md');
    state().removeRecentFile('/b.md');
    expect(notified()).toBe(0);
    state().removeRecentFile('/a.md');
    expect(state().recentFiles).toEqual([]);
    state().addRecentFile('/a.md');
    state().clearRecentFiles();
    expect(storage().getItem('quillora.recentFiles')).toBeNull();
  });
});

describe('stickers', () => {
  const sticker = (id: string) => ({ id, name: id, dataUrl: 'data:image/png;base64,AA' });

  it('keeps sixty and stores them; a full storage refuses with false and no change', () => {
    expect(state().addStickers(Array.from({ length: 61 }, (_, i) => sticker(`s${i}`)))).toBe(true);
    expect(state().stickers).toHaveLength(60);
    state().removeSticker('s0');
    storage().refuseWrites = true;
    expect(state().addStickers([sticker('x')])).toBe(false);
    expect(state().stickers).toHaveLength(59);
    state().removeSticker('s1');
    expect(state().stickers).toHaveLength(58);
    expect((stored('stickers') as unknown[]).length).toBe(59);
  });
});

describe('editor theme presets', () => {
  const preset = { id: 'mine', name: 'Mine', tokens: { ...defaultLightTokens }, dark: { ...defaultLightTokens } };

  it('adds, chooses, updates by merge and removes back to the default theme', () => {
    state().addEditorThemePreset(preset);
    expect(state().editorTheme).toBe('mine');
    state().updateEditorThemePreset('mine', { name: 'Renamed', tokens: { bg: '#000000' } });
    const updated = state().editorThemePresets.find((p) => p.id === 'mine');
    expect(updated).toMatchObject({ name: 'Renamed', tokens: { bg: '#000000', text: defaultLightTokens.text } });
    state().removeEditorThemePreset('mine');
    expect(state().editorTheme).toBe('default');
    expect(storage().getItem('quillora.editorTheme')).toBe('default');
    expect(stored('editorThemePresets')).toEqual([]);
  });
});

describe('languages', () => {
  const locale = { code: 'xx', name: 'Test', messages: new Map([['app.untitled', 'Nameless']]) };

  it('setLanguage makes a language current and stored; new documents use it', () => {
    state().setLanguage('ko');
    expect(state().language).toBe('ko');
    expect(storage().getItem('quillora.language')).toBe('ko');
    state().newDoc();
    expect(state().markdown).toBe(`# ${builtinLocales[1]!.messages.get('app.untitled')}\n`);
  });

  it('adding a custom language chooses it; removing the current one goes back to English', () => {
    state().addCustomLocale(locale);
    expect(state()).toMatchObject({ language: 'xx' });
    expect(state().customLocales.map((l) => l.code)).toEqual(['xx']);
    state().newDoc();
    expect(state().markdown).toBe('# Nameless\n');
    state().removeCustomLocale('xx');
    expect(state()).toMatchObject({ language: 'en', customLocales: [] });
  });

  it('a storage that refuses the custom language list fails the call before the store changes', () => {
    storage().refuseWrites = true;
    const notified = countNotifications();
    expect(() => state().addCustomLocale(locale)).toThrow();
    expect(notified()).toBe(0);
  });
});
