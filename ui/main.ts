// The start of a window. The order matters: the language is chosen and the
// stored settings are migrated before the store reads them, and the store is
// built before the interface renders.
import { purgeBuiltinPresets } from './app/settings';
import { startInterface } from './app/shell/startInterface';
import { buildAppStore } from './app/store';
import { startLocalization } from './i18n';
import './styles/palette.css';
import './styles/base.css';
import './styles/shell.css';
import './styles/bars.css';

startLocalization();
purgeBuiltinPresets();
buildAppStore();
startInterface(document.getElementById('root') ?? document.body);
