import { backgroundEffects, effectLabelKeys } from '../../effects/effectSettings';
import { STYLE_NAMES } from '../../flowers/styleNames';
import { openSettings } from '../settingsDialog/openSettings';
import { appStore, type ViewMode } from '../store';
import type { Action } from './types';

const state = () => appStore.getState();

const showAlone = (mode: ViewMode): void => {
  state().setSplitView(false);
  state().setMode(mode);
};

/** The text key of a flower style's label. */
export const floraStyleLabelKey = (style: string): string => `fx.floraStyle.${style}`;

/** The View menu's commands, the background effects and the flower styles among them. */
export const viewActions: readonly Action[] = [
  { id: 'view.editor', checked: (s) => !s.splitView && s.mode === 'editor', perform: () => showAlone('editor') },
  {
    id: 'view.mindmap',
    shortcut: 'Alt+Q',
    checked: (s) => !s.splitView && s.mode === 'mindmap',
    perform: () => showAlone('mindmap'),
  },
  { id: 'view.split', shortcut: 'Alt+S', checked: (s) => s.splitView, perform: () => state().toggleSplitView() },
  {
    id: 'view.focus',
    shortcut: 'Ctrl+Shift+F',
    view: 'editor',
    checked: (s) => s.focusMode,
    perform: () => state().toggleFocusMode(),
  },
  {
    id: 'view.typewriter',
    shortcut: 'Ctrl+Shift+T',
    view: 'editor',
    checked: (s) => s.typewriterMode,
    perform: () => state().toggleTypewriterMode(),
  },
  { id: 'view.docs', view: 'editor', checked: (s) => s.docsMode, perform: () => state().toggleDocsMode() },
  {
    id: 'view.nodeNumbers',
    view: 'map',
    checked: (s) => s.mindNodeNumbers,
    perform: () => state().setMindNodeNumbers(!state().mindNodeNumbers),
  },
  ...backgroundEffects.map(
    (effect): Action => ({
      id: effectLabelKeys[effect],
      checked: (s) => s.bgEffect === effect,
      perform: () => state().setBgEffect(effect),
    }),
  ),
  ...STYLE_NAMES.map(
    (style): Action => ({
      id: floraStyleLabelKey(style),
      checked: (s) => s.bgEffect === 'flora' && s.bgFloraStyle === style,
      perform: () => {
        state().setBgFloraStyle(style);
        if (state().bgEffect !== 'flora') state().setBgEffect('flora');
      },
    }),
  ),
  { id: 'fx.openSettings', perform: () => openSettings('effects') },
];
