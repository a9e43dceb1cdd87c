import { createRoot } from 'react-dom/client';
import { installAutomationHandle } from '../automation';
import { listenFileFind } from '../windows';
import { App } from './App';

/**
 * Renders the shell into the page's root element; runs once per window, after
 * the store is built. The window answers the others' file-find requests
 * before it renders.
 */
export async function startInterface(root: HTMLElement): Promise<void> {
  installAutomationHandle();
  await listenFileFind();
  createRoot(root).render(<App />);
}
