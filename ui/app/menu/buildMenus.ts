import { backgroundEffects, effectLabelKeys } from '../../effects/effectSettings';
import { STYLE_NAMES } from '../../flowers/styleNames';
import type { Translate } from '../../i18n';
import { action, actionEnabled, chooseAccent, chooseEditorTheme, floraStyleLabelKey, openRecent, type MenuState } from '../actions';
import { displayName } from '../files/paths';
import { formatShortcut } from '../platform';
import { accentSwatches } from '../settings';
import type { Menu, MenuFlags, MenuItem } from './types';

const sep: MenuItem = { kind: 'sep' };

/** The seven menus of the bar for the given store fields, device and language. Pure: it only reads. */
export function buildMenus(state: MenuState, flags: MenuFlags, t: Translate): Menu[] {
  const item = (id: string, label: string = t(id)): MenuItem => {
    const found = action(id);
    const raw = flags.isMac ? (found.macShortcut ?? found.shortcut) : found.shortcut;
    const entry: MenuItem = { kind: 'item', id, label, disabled: !actionEnabled(found, state), checked: found.checked?.(state) ?? false };
    if (raw !== undefined) entry.shortcut = formatShortcut(raw, flags.isMac);
    if (found.perform) entry.onClick = found.perform;
    return entry;
  };
  const submenu = (id: string, items: MenuItem[], disabled = false): MenuItem => ({ kind: 'submenu', id, label: t(id), disabled, items });
  const header = (id: string): MenuItem => ({ kind: 'header', id, label: t(id) });
  const items = (ids: readonly string[]): MenuItem[] => ids.map((id) => (id === '-' ? sep : item(id)));

  const recent: MenuItem[] = [
    ...state.recentFiles.map(
      (path): MenuItem => ({ kind: 'item', label: displayName(path), title: path, checked: false, disabled: false, onClick: () => openRecent(path) }),
    ),
    sep,
    item('file.recentClear'),
  ];

  const file: MenuItem[] = [
    submenu('file.new', items(['file.newDoc', '-', 'file.newMindmap', 'file.newTimeline', 'file.newFishbone', 'file.newRadial', 'file.newFlora'])),
    item('file.newWindow'),
    item('file.open'),
    submenu('file.import', items(['import.doc', 'import.pdf'])),
    submenu('file.recent', recent, state.recentFiles.length === 0),
    sep,
    ...items(['file.save', 'file.saveAs', '-', 'file.copyPath', '-']),
    submenu('file.export', items(['export.docx', 'export.html', 'export.pdf', '-', 'export.pngMind', 'export.svgMind'])),
    ...items(['file.print', '-', 'file.settings']),
  ];

  const edit = items(['edit.undo', 'edit.redo', '-', 'edit.cut', 'edit.copy', 'edit.copyHtml', 'edit.paste', '-', 'edit.selectAll', '-', 'edit.find', 'edit.replace']);
  const paragraph = items([
    ...['para.h1', 'para.h2', 'para.h3', 'para.h4', 'para.h5', 'para.h6', 'para.body', '-'],
    ...['para.bullet', 'para.ordered', 'para.task', '-', 'para.quote', 'para.codeBlock', 'para.table', 'para.hr'],
  ]);
  const format = items(['format.bold', 'format.italic', 'format.strike', 'format.highlight', 'format.code', '-', 'format.link', 'format.image']);

  const effects: MenuItem[] = [
    ...items(backgroundEffects.map((effect) => effectLabelKeys[effect])),
    sep,
    submenu('fx.floraStyle', items(STYLE_NAMES.map(floraStyleLabelKey))),
    sep,
    item('fx.openSettings'),
  ];
  const view: MenuItem[] = [
    ...items(['view.editor', 'view.mindmap', 'view.split', '-', 'view.focus', 'view.typewriter', 'view.docs', '-', 'view.nodeNumbers', '-']),
    submenu('settings.section.effects', effects),
  ];

  const themeColor = state.themeColor.toLowerCase();
  const theme: MenuItem[] = [
    header('tm.mode'),
    ...items(['tm.variantLight', 'tm.variantDark']),
    sep,
    header('theme.editorThemes'),
    item('theme.defaultPreset'),
    ...state.editorThemePresets.map(
      (preset): MenuItem => ({
        kind: 'item',
        label: preset.name,
        checked: state.editorTheme === preset.id,
        disabled: false,
        onClick: () => chooseEditorTheme(preset.id),
      }),
    ),
    item('theme.manage'),
    sep,
    header('theme.mindThemes'),
    {
      kind: 'swatches',
      swatches: accentSwatches.map((color) => ({ color, active: color === themeColor, onClick: () => chooseAccent(color) })),
    },
    item('theme.customColor'),
  ];

  const help = items(['help.guide', 'help.releases', 'help.site', '-', ...(flags.isMobile ? [] : ['update.check']), 'help.about']);

  const menus: Array<[string, MenuItem[]]> = [
    ['file', file],
    ['edit', edit],
    ['paragraph', paragraph],
    ['format', format],
    ['view', view],
    ['theme', theme],
    ['help', help],
  ];
  return menus.map(([id, entries]) => ({ id, label: t(`menu.${id}`), items: entries }));
}
