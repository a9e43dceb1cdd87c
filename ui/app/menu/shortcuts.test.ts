import { describe, expect, it } from 'vitest';
import { translate } from '../../i18n';
import { editorKeyTable } from '../../editor/editorKeymap';
import { editorKeyBindings } from '../../editor/keyBindings';
import { action, actions } from '../actions';
import { editingActions } from '../actions/editingActions';
import { handleWindowKey, windowKeyCommand, type KeyPress } from '../shell/windowKeys';
import { useFreshStore } from '../store/testStore';
import { buildMenus } from './buildMenus';
import type { MenuItem } from './types';

const { state } = useFreshStore(() => ({ startWithExample: 'false' }));

/** The entries whose keys the page itself answers inside the editor, which the editor hears as cut, copy and paste. */
const pageClipboardKeys = new Set(['edit.cut', 'edit.copy', 'edit.paste']);

function flatten(items: readonly MenuItem[]): MenuItem[] {
  return items.flatMap((item) => [item, ...flatten(item.items ?? [])]);
}

/** Every action with a shortcut, once per label it shows (Redo has one for macOS). */
function shortcutEntries(): Array<[string, string]> {
  return [...actions.values()].flatMap(({ id, shortcut, macShortcut }) =>
    [shortcut, macShortcut].filter((label): label is string => label !== undefined).map((label): [string, string] => [id, label]),
  );
}

/** A key press as the label describes it, coming from the page body. */
function pressOf(label: string, prevented: { value: boolean } = { value: false }): KeyPress {
  const parts = label.split('+');
  const key = parts.pop() ?? '';
  const mods = new Set(parts.map((part) => part.toLowerCase()));
  return {
    key: mods.has('shift') ? key.toUpperCase() : key.toLowerCase(),
    ctrlKey: mods.has('ctrl'),
    metaKey: false,
    shiftKey: mods.has('shift'),
    altKey: mods.has('alt'),
    target: null,
    preventDefault: () => {
      prevented.value = true;
    },
  };
}

/**
 * A key name as a canonical text ("mod-shift-z"): the labels' "Ctrl" is the
 * command key, as "Mod" in the editor's names; in a binding for macOS "Ctrl"
 * is the Control key, which the labels never mean there.
 */
function canonicalKey(name: string, separator: string, mac = false): string {
  const parts = name.split(separator).map((part) => part.toLowerCase());
  const key = parts.pop() ?? '';
  const command = mac ? ['mod', 'cmd', 'meta'] : ['mod', 'ctrl'];
  const mods = parts.map((part) => (command.includes(part) ? 'mod' : part)).sort();
  return [...mods, key].join('-');
}

function boundInEditor(label: string): boolean {
  const wanted = canonicalKey(label, '+');
  return [...editorKeyBindings, ...editorKeyTable].some(
    (binding) =>
      [binding.key, binding.win, binding.linux].some((name) => name !== undefined && canonicalKey(name, '-') === wanted) ||
      (binding.mac !== undefined && canonicalKey(binding.mac, '-', true) === wanted),
  );
}

describe('an entry and its shortcut run the same action, or neither acts', () => {
  it('the entries that show a shortcut are the actions that have one', () => {
    const shown = flatten(buildMenus(state(), { isMac: false, isMobile: false }, translate).flatMap((menu) => menu.items))
      .filter((item) => item.shortcut !== undefined)
      .map((item) => item.id);
    expect(new Set(shown)).toEqual(new Set(shortcutEntries().map(([id]) => id)));
    expect(shown).toHaveLength(29);
  });

  it.each(shortcutEntries().filter(([id]) => id !== 'view.mindmap'))('%s (%s)', (id, label) => {
    const found = action(id);
    if (found.view === 'map') state().setMode('mindmap');
    const command = windowKeyCommand(pressOf(label), state());
    if (found.perform && editingActions.includes(found)) {
      // The editor's keys: the window leaves them to the focused editor, which binds them (or the page answers them).
      const prevented = { value: false };
      handleWindowKey(pressOf(label, prevented));
      expect([command, prevented.value]).toEqual([null, false]);
      expect(boundInEditor(label) || pageClipboardKeys.has(id)).toBe(true);
      return;
    }
    if (found.perform) {
      expect(command).toEqual({ action: id });
      expect(boundInEditor(label)).toBe(false);
      return;
    }
    // Not built: the window hands the key to nothing else, the webview keeps it, the editor does not bind it.
    expect(command === null || ('action' in command && command.action === id)).toBe(true);
    const prevented = { value: false };
    handleWindowKey(pressOf(label, prevented));
    expect(prevented.value).toBe(false);
    expect(boundInEditor(label)).toBe(false);
  });

  it('Alt+Q, shown by Mindmap, leads from the editor to the map as the entry does', () => {
    const entry = flatten(buildMenus(state(), { isMac: false, isMobile: false }, translate).flatMap((menu) => menu.items)).find(
      (item) => item.id === 'view.mindmap',
    );
    entry?.onClick?.();
    const byEntry = [state().mode, state().splitView];
    state().setMode('editor');
    const prevented = { value: false };
    handleWindowKey(pressOf('Alt+Q', prevented));
    expect([state().mode, state().splitView]).toEqual(byEntry);
    expect(byEntry).toEqual(['mindmap', false]);
    expect(prevented.value).toBe(true);
  });
});
