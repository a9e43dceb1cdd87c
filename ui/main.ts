// The start of a window. The order matters: the language is chosen and the
// stored settings are migrated before the store reads them; the store is
// built and the diagram renderer handed to the map's node content before the
// interface renders. The idle-time stand-in comes first, before any library
// that looks for it when it loads.
import './app/idleCallback';
import { purgeBuiltinPresets } from './app/settings';
import { startInterface } from './app/shell/startInterface';
import { buildAppStore } from './app/store';
import { diagramRenderer } from './editor/diagramService';
import { startLocalization } from './i18n';
import { setMermaidRenderer } from './mindmap/diagramSlot';
import './styles/palette.css';
import './styles/base.css';
import './styles/shell.css';
import './styles/bars.css';
import './styles/material.css';

startLocalization();
purgeBuiltinPresets();
buildAppStore();
setMermaidRenderer(diagramRenderer);
void startInterface(document.getElementById('root') ?? document.body);
