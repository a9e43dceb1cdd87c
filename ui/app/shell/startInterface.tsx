import { createRoot } from 'react-dom/client';
import { installAutomationHandle } from '../automation';
import { holdQueriedFile, initSettingsSync, listenFileFind } from '../windows';
import { App } from './App';

/**
 * Renders the shell into the page's root element; runs once per window, after
 * the store is built. Before it renders, a window created with "seed" takes
 * the other windows' settings, and the window starts answering their
 * file-find requests, counting the file of its "open" query as its own.
 */
export async function startInterface(root: HTMLElement): Promise<void> {
  installAutomationHandle();
  const query = new URLSearchParams(window.location.search);
  await initSettingsSync({ seed: query.has('seed') });
  holdQueriedFile(query.get('open'));
  await listenFileFind();
  createRoot(root).render(<App />);
}
