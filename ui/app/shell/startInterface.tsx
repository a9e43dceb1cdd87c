import { createRoot } from 'react-dom/client';
import { installAutomationHandle } from '../automation';
import { App } from './App';

/** Renders the shell into the page's root element; runs once per window, after the store is built. */
export function startInterface(root: HTMLElement): void {
  installAutomationHandle();
  createRoot(root).render(<App />);
}
