import { conversions } from '../../conversion';
import type { MindDirection } from '../../mindmap/directions';
import { saveMindmapImage } from '../../mindmap/export';
import {
  copyFilePath,
  newDocument,
  newMapDocument,
  openFileDialog,
  openRecentFile,
  saveDocument,
  saveDocumentAs,
} from '../files';
import { printDocument } from '../print/printDocument';
import { openSettings } from '../settingsDialog/openSettings';
import { report } from '../shell/report';
import { appStore } from '../store';
import { openInNewWindow } from '../windows';
import type { Action } from './types';

const newMap = (id: string, direction: MindDirection, flora = false): Action => ({
  id,
  perform: () => report(newMapDocument(direction, flora)),
});

/** The File menu's commands. */
export const fileActions: readonly Action[] = [
  { id: 'file.newDoc', shortcut: 'Ctrl+N', perform: () => report(newDocument()) },
  newMap('file.newMindmap', 'side'),
  newMap('file.newTimeline', 'down'),
  newMap('file.newFishbone', 'fishbone'),
  newMap('file.newRadial', 'radial'),
  newMap('file.newFlora', 'side', true),
  { id: 'file.newWindow', shortcut: 'Ctrl+Shift+N', perform: () => report(openInNewWindow()) },
  { id: 'file.open', shortcut: 'Ctrl+O', perform: () => report(openFileDialog()) },
  { id: 'import.doc', perform: () => report(conversions.importFromDocument()) },
  { id: 'import.pdf', perform: () => report(conversions.importFromPdf()) },
  { id: 'file.recentClear', perform: () => appStore.getState().clearRecentFiles() },
  { id: 'file.save', shortcut: 'Ctrl+S', perform: () => report(saveDocument()) },
  { id: 'file.saveAs', shortcut: 'Ctrl+Shift+S', perform: () => report(saveDocumentAs()) },
  {
    id: 'file.copyPath',
    shortcut: 'Ctrl+Shift+C',
    available: (s) => s.filePath !== null,
    perform: () => report(copyFilePath()),
  },
  { id: 'export.docx', perform: () => report(conversions.exportDocument('docx')) },
  { id: 'export.html', perform: () => report(conversions.exportDocument('html')) },
  { id: 'export.pdf', perform: () => report(conversions.exportDocument('pdf')) },
  { id: 'export.pngMind', view: 'map', perform: () => report(saveMindmapImage('png')) },
  { id: 'export.svgMind', view: 'map', perform: () => report(saveMindmapImage('svg')) },
  { id: 'file.print', shortcut: 'Ctrl+P', perform: () => void printDocument() },
  { id: 'file.settings', perform: () => openSettings('general') },
];

/** Opens a file of the recent list (a missing one is reported and dropped from the list). */
export function openRecent(path: string): void {
  report(openRecentFile(path));
}
