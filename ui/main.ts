import { productName, version } from '../config/app.json';
import { invoke, listen } from './host/bridge';
import './styles/base.css';

/** Builds the start screen and returns the element that shows the opened file. */
function renderSplash(root: HTMLElement): HTMLElement {
  const splash = document.createElement('main');
  splash.className = 'ql-splash';

  const title = document.createElement('h1');
  title.className = 'ql-splash-title';
  title.textContent = productName;

  const versionLine = document.createElement('p');
  versionLine.className = 'ql-splash-version';
  versionLine.textContent = `Version ${version}`;

  const openedFile = document.createElement('p');
  openedFile.id = 'opened-file';
  openedFile.className = 'ql-opened-file';

  splash.append(title, versionLine, openedFile);
  root.replaceChildren(splash);
  return openedFile;
}

async function boot(): Promise<void> {
  const openedFile = renderSplash(document.getElementById('root') ?? document.body);
  const show = (path: unknown): void => {
    if (typeof path === 'string' && path !== '') openedFile.textContent = path;
  };

  // Listen first: a file the host hands over while we ask must not be lost.
  await listen<string>('open-file', (e) => show(e.payload));
  try {
    show(await invoke<string | null>('take_opened_file'));
  } catch (reason) {
    console.warn('failed to take the opened file:', reason);
  }
}

void boot();
