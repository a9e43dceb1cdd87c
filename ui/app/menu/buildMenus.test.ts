import { describe, expect, it, vi } from 'vitest';
import { translate } from '../../i18n';
import { defaultDarkTokens, defaultLightTokens } from '../../themes/tokens';
import { actionEnabled, type Action } from '../actions';
import { platformFlags } from '../platform';
import { useFreshStore } from '../store/testStore';
import { buildMenus } from './buildMenus';
import type { Menu, MenuFlags, MenuItem } from './types';

const checkForUpdate = vi.hoisted(() => vi.fn(async (_interactive: boolean) => {}));
vi.mock('../updates', async (original) => ({ ...(await original<typeof import('../updates')>()), checkForUpdate }));
const print = vi.hoisted(() => ({ printDocument: vi.fn(async () => {}) }));
vi.mock('../print/printDocument', () => print);

const { state } = useFreshStore(() => ({ startWithExample: 'false' }));

const desktop: MenuFlags = { isMac: false, isMobile: false };
const macAgent = 'Mozilla/5.0 (Macintosh; Intel Mac OS X 14_5) AppleWebKit/605.1.15 (KHTML, like Gecko)';
const phoneAgent = 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_5 like Mac OS X) AppleWebKit/605.1.15';

function menus(flags: MenuFlags = desktop): Menu[] {
  return buildMenus(state(), flags, translate);
}

function flatten(items: readonly MenuItem[]): MenuItem[] {
  return items.flatMap((item) => [item, ...flatten(item.items ?? [])]);
}

function entry(id: string, flags: MenuFlags = desktop): MenuItem {
  const found = flatten(menus(flags).flatMap((menu) => menu.items)).find((item) => item.id === id);
  if (!found) throw new Error(`no entry ${id}`);
  return found;
}

function menu(id: string, flags: MenuFlags = desktop): MenuItem[] {
  return menus(flags).find((candidate) => candidate.id === id)?.items ?? [];
}

const screens = {
  'map alone': () => state().setMode('mindmap'),
  'editor alone': () => state().setMode('editor'),
  split: () => state().setSplitView(true),
} as const;

describe('menus', () => {
  it('lists the seven menus with their English titles', () => {
    expect(menus().map((m) => [m.id, m.label])).toEqual([
      ['file', 'File'],
      ['edit', 'Edit'],
      ['paragraph', 'Paragraph'],
      ['format', 'Format'],
      ['view', 'View'],
      ['theme', 'Theme'],
      ['help', 'Help'],
    ]);
  });

  describe('enabled states follow the view on screen', () => {
    it.each([
      ['map alone', { editor: false, map: true }],
      ['editor alone', { editor: true, map: false }],
      ['split', { editor: true, map: true }],
    ] as const)('%s', (screen, expected) => {
      screens[screen]();
      for (const id of ['view.focus', 'view.typewriter', 'view.docs']) expect(entry(id).disabled, id).toBe(!expected.editor);
      expect(entry('view.nodeNumbers').disabled).toBe(!expected.map);
      // The rule itself, for an action that is built: the image exports and the editing commands use it.
      const built = (view: Action['view']): Action => ({ id: 'x', view, perform: () => {} });
      expect(actionEnabled(built('editor'), state())).toBe(expected.editor);
      expect(actionEnabled(built('map'), state())).toBe(expected.map);
    });

    it.each(Object.keys(screens) as Array<keyof typeof screens>)(
      'the editing entries follow the editor, the dialog entries are always enabled, a command not built is disabled (%s)',
      (screen) => {
        screens[screen]();
        const editing = ['edit', 'paragraph', 'format'].flatMap((id) => menu(id)).filter((item) => item.kind === 'item');
        // The editing entries follow the editor on screen.
        for (const item of editing) {
          expect([item.id, item.disabled]).toEqual([item.id, screen === 'map alone']);
        }
        expect(actionEnabled({ id: 'x' }, state())).toBe(false);
        for (const id of ['file.settings', 'file.print', 'theme.customColor', 'theme.manage', 'help.about', 'update.check', 'fx.openSettings']) expect(entry(id).disabled, id).toBe(false);
      },
    );

    it.each(Object.keys(screens) as Array<keyof typeof screens>)('the clipboard and link entries follow the editor (%s)', (screen) => {
      screens[screen]();
      const editorShown = screen !== 'map alone';
      for (const id of ['edit.cut', 'edit.copy', 'edit.copyHtml', 'edit.paste', 'format.link', 'format.image']) {
        expect([id, entry(id).disabled]).toEqual([id, !editorShown]);
      }
    });

    it('File › Print prints', () => {
      entry('file.print').onClick?.();
      expect(print.printDocument).toHaveBeenCalledTimes(1);
    });

    it('Copy file path needs a path', () => {
      expect(entry('file.copyPath').disabled).toBe(true);
      state().openInTab('/d/a.md', 'a');
      expect(entry('file.copyPath').disabled).toBe(false);
    });
  });

  describe('recent files', () => {
    it('an empty list gives a disabled row', () => {
      expect(entry('file.recent')).toMatchObject({ kind: 'submenu', disabled: true });
    });

    it('lists the files newest first, by name with the path as tooltip; Clear list disables the row at once', () => {
      state().addRecentFile('/d/old.md');
      state().addRecentFile('/d/new.md');
      const row = entry('file.recent');
      expect(row.disabled).toBe(false);
      expect(row.items?.map((item) => [item.kind, item.label, item.title])).toEqual([
        ['item', 'new.md', '/d/new.md'],
        ['item', 'old.md', '/d/old.md'],
        ['sep', undefined, undefined],
        ['item', 'Clear list', undefined],
      ]);
      entry('file.recentClear').onClick?.();
      expect(state().recentFiles).toEqual([]);
      expect(entry('file.recent').disabled).toBe(true);
    });
  });

  describe('View', () => {
    it.each([
      ['editor alone', () => {}, ['view.editor']],
      ['map alone', () => state().setMode('mindmap'), ['view.mindmap']],
      ['split', () => state().setSplitView(true), ['view.split']],
    ] as const)('checks the view shown: %s', (_, arrange, checked) => {
      arrange();
      expect(['view.editor', 'view.mindmap', 'view.split'].filter((id) => entry(id).checked)).toEqual(checked);
    });

    it('Editor and Mindmap leave split view', () => {
      state().setSplitView(true);
      entry('view.mindmap').onClick?.();
      expect([state().splitView, state().mode]).toEqual([false, 'mindmap']);
      state().setSplitView(true);
      entry('view.editor').onClick?.();
      expect([state().splitView, state().mode]).toEqual([false, 'editor']);
    });

    it('Node numbers flips the setting', () => {
      state().setMode('mindmap');
      const before = state().mindNodeNumbers;
      entry('view.nodeNumbers').onClick?.();
      expect(state().mindNodeNumbers).toBe(!before);
      expect(entry('view.nodeNumbers').checked).toBe(!before);
    });

    it('lists the effects in order, checking the current one', () => {
      const effects = entry('settings.section.effects').items ?? [];
      expect(effects.slice(0, 7).map((item) => item.label)).toEqual([
        'Off',
        'Snow',
        'Green leaves',
        'Autumn leaves',
        'Sunlight',
        'Waves',
        'Flowers',
      ]);
      entry('fx.waves').onClick?.();
      expect(state().bgEffect).toBe('waves');
      expect(effects.length).toBe(11);
      expect(entry('fx.waves').checked).toBe(true);
      expect(entry('fx.none').checked).toBe(false);
    });

    it.each([
      ['snow', 'flora', true],
      ['none', 'flora', true],
      ['flora', 'flora', true],
    ] as const)('a flower style chosen under "%s" turns on the flowers and is checked', (effect, after, checked) => {
      state().setBgEffect(effect);
      entry('fx.floraStyle.ukiyo').onClick?.();
      expect([state().bgEffect, state().bgFloraStyle, entry('fx.floraStyle.ukiyo').checked]).toEqual([after, 'ukiyo', checked]);
    });

    it.each(['none', 'snow'] as const)('under "%s" no flower style is checked, though one is stored', (effect) => {
      state().setBgFloraStyle('delft');
      state().setBgEffect(effect);
      const styles = entry('fx.floraStyle').items ?? [];
      expect(styles).toHaveLength(15);
      expect(styles[0]?.label).toBe('Delft blue');
      expect(styles.filter((item) => item.checked)).toEqual([]);
    });
  });

  describe('Theme', () => {
    const preset = { id: 'paper', name: 'Paper', tokens: defaultLightTokens, dark: defaultDarkTokens };

    it.each([
      ['default', ['Quillora default']],
      ['paper', ['Paper']],
      ['gone', []],
    ])('editor theme "%s" checks %j', (id, checked) => {
      state().addEditorThemePreset(preset);
      state().setEditorTheme(id);
      const notPresets = ['tm.variantLight', 'tm.variantDark', 'theme.customColor', 'theme.manage'];
      const themes = menu('theme').filter((item) => item.kind === 'item' && !item.disabled && !notPresets.includes(item.id ?? ''));
      expect(themes.map((item) => item.label)).toEqual(['Quillora default', 'Paper']);
      expect(themes.filter((item) => item.checked).map((item) => item.label)).toEqual(checked);
    });

    it('checks the light or dark variant and switches it', () => {
      entry('tm.variantDark').onClick?.();
      expect(state().editorThemeMode).toBe('dark');
      expect([entry('tm.variantLight').checked, entry('tm.variantDark').checked]).toEqual([false, true]);
    });

    it.each([
      ['#e11d48', '#e11d48'],
      ['#E11D48', '#e11d48'],
      ['#123456', null],
    ])('a theme colour stored as %s marks the swatch %s', (stored, active) => {
      state().setThemeColor(stored);
      const swatches = menu('theme').find((item) => item.kind === 'swatches')?.swatches ?? [];
      expect(swatches.map((swatch) => swatch.color)).toEqual(['#4a7cf0', '#16a34a', '#e11d48', '#9333ea', '#f59e0b', '#0891b2', '#334155']);
      expect(swatches.filter((swatch) => swatch.active).map((swatch) => swatch.color)).toEqual(active === null ? [] : [active]);
    });

    it('a swatch sets the accent colour', () => {
      menu('theme').find((item) => item.kind === 'swatches')?.swatches?.[3]?.onClick();
      expect(state().themeColor).toBe('#9333ea');
    });
  });

  describe('Help', () => {
    it('Check for updates… runs the check the user asked for', () => {
      entry('update.check').onClick?.();
      expect(checkForUpdate.mock.calls).toEqual([[true]]);
    });
  });

  describe('shortcut labels and the device', () => {
    it.each([
      ['another system', 'Mozilla/5.0 (X11; Linux x86_64)', 'Ctrl+Y', 'Alt+Q', 'Ctrl+Shift+S'],
      ['macOS', macAgent, '⇧⌘Z', '⌥Q', '⇧⌘S'],
    ])('on %s', (_, agent, redo, mindmap, saveAs) => {
      const flags = platformFlags(agent);
      expect([entry('edit.redo', flags).shortcut, entry('view.mindmap', flags).shortcut, entry('file.saveAs', flags).shortcut]).toEqual([
        redo,
        mindmap,
        saveAs,
      ]);
    });

    it.each([
      ['a desktop', macAgent, ['User guide', 'Release notes', 'Ambrevale', undefined, 'Check for updates…', 'About Quillora']],
      ['a touch device', phoneAgent, ['User guide', 'Release notes', 'Ambrevale', undefined, 'About Quillora']],
    ])('Help on %s', (_, agent, labels) => {
      expect(menu('help', platformFlags(agent)).map((item) => item.label)).toEqual(labels);
    });
  });
});
