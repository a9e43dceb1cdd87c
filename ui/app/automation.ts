// A handle on the window's store and file operations for automation: the
// end-to-end tests drive the program through it as a menu or a view would.
// It offers nothing a page script of ours could not already call.
import { openFile, openRecentFile, readDocumentText, saveDocument, saveDocumentAs, requestTabClose, switchTab } from './files';
import { writeTextFile } from '../host/fs';
import { conversions, prepareExport } from '../conversion';
import { replaceDiagramBlocks } from '../conversion/diagramBlocks';
import { exportMindmapImage, registeredTreeWidget, saveMindmapImage } from '../mindmap/export';
import { flushPendingEdits, registerPendingFlush } from './pendingFlush';
import { appStore } from './store';
import { importThemeFile } from '../themes/themeFile';
import { createGardenRenderer, gardenWorkerTimes } from '../flowers/gardenClient';
import { startBandWorker } from '../flowers/bandWorker';
import { celebrationReadout } from '../effects/celebration/celebrationCanvas';
import { ambientReadout } from '../effects/ambientRun';

/** The flower engine, loaded on first use (it is never in the start-up bundle). */
const loadFlowers = () => import('../flowers/index');
import { documentPrintArticle } from './print/printArticle';
import { printDocument } from './print/printDocument';
import { renderMermaidSvg } from '../editor/diagramService';
import { convertOnPage } from '../editor/paste/markdownWorker';
import { floraBandReadout, floraBandTimes } from '../effects/floraBandLayer';
import { marginReadout } from '../effects/floraMarginWatch';
import { bandJobs } from '../effects/bandWorkerClient';
import { engine as documentEngine } from '../document/engine';

const handle = {
  store: appStore,
  registerPendingFlush,
  flushPendingEdits,
  files: { openFile, openRecentFile, readDocumentText, writeTextFile, saveDocument, saveDocumentAs, requestTabClose, switchTab },
  mindmap: { exportMindmapImage, saveMindmapImage, treeWidget: registeredTreeWidget },
  conversion: { ...conversions, prepareExport, replaceDiagramBlocks },
  themes: { importThemeFile },
  loadFlowers,
  createGardenRenderer,
  gardenWorkerTimes,
  startBandWorker,
  print: { documentPrintArticle, printDocument, renderMermaidSvg },
  paste: { htmlToMarkdown: convertOnPage },
  celebration: celebrationReadout,
  ambientEffect: ambientReadout,
  memory: { engineBytes: () => documentEngine.memoryBytes() },
  flora: { bands: floraBandReadout, bandTimes: floraBandTimes, bandJobsWaiting: bandJobs.waiting, margins: () => ({ ...marginReadout, frameMs: [...marginReadout.frameMs] }) },
};

export type AutomationHandle = typeof handle;

declare global {
  interface Window {
    __quilloraApp?: AutomationHandle;
  }
}

/** Puts the handle on the window as `__quilloraApp`. */
export function installAutomationHandle(): void {
  window.__quilloraApp = handle;
}
