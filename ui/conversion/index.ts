// Document conversion: import from other formats and export to them through
// the host's Pandoc and PDF commands. A window runs one conversion at a time:
// a request made while one runs is dropped.
import { defaultFlowDeps, type FlowDeps } from './flowDeps';
import { exportDocument, type ExportFormat } from './exportFlow';
import { importFromDocument, importFromPdf } from './importFlows';

export { inlineDiagramBlocks } from './inlineDiagramBlocks';
export { exportFormats, prepareExport, type ExportFormat } from './exportFlow';

/** The window's conversion commands over `deps`, sharing one "a conversion runs" mark. */
export function createConversions(deps: () => FlowDeps) {
  let running = false;
  const once =
    <A extends unknown[]>(flow: (...args: A) => Promise<void>) =>
    async (...args: A): Promise<void> => {
      if (running) return;
      running = true;
      try {
        await flow(...args);
      } finally {
        running = false;
      }
    };
  return {
    importFromDocument: once(() => importFromDocument(deps())),
    importFromPdf: once(() => importFromPdf(deps())),
    exportDocument: once((format: ExportFormat) => exportDocument(format, deps())),
  };
}

let windowDeps: FlowDeps | null = null;

/** This window's conversion commands. */
export const conversions = createConversions(() => (windowDeps ??= defaultFlowDeps()));
