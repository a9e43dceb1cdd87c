import { createRoot } from 'react-dom/client';
import { installAutomationHandle } from '../automation';
import { initSettingsSync, listenFileFind } from '../windows';
import { App } from './App';

/**
 * Renders the shell into the page's root element; runs once per window, after
 * the store is built. Before it renders, a window created with "seed" takes
 * the other windows' settings, and the window starts answering their
 * file-find requests.
 */
export async function startInterface(root: HTMLElement): Promise<void> {
  installAutomationHandle();
  await initSettingsSync({ seed: new URLSearchParams(window.location.search).has('seed') });
  await listenFileFind();
  createRoot(root).render(<App />);
}
