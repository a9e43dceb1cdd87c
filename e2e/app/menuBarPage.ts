// The program started on its starting page, ready once its menu bar is drawn,
// and the small page queries the tests of its menus and dialogs share.
import { startApp, type Session } from './webdriver';
import { waitFor } from './x11';

/** Starts the program and waits until the File menu's title is in the page. */
export async function startAppWithMenuBar(): Promise<Session> {
  const app = await startApp();
  await waitFor(
    () => app.executeAsync<boolean>(`arguments[0](document.querySelector('.menubar-menu[data-menu="file"] > .menubar-menu-title') !== null)`),
    15_000,
    'the menu bar',
  );
  return app;
}

/** Clicks the first element matching `selector` in the page. */
export const clickIn = (app: Session, selector: string) =>
  app.executeAsync<void>(`document.querySelector(${JSON.stringify(selector)}).click(); arguments[0]();`);

/** Whether an element matches `selector` in the page. */
export const existsIn = (app: Session, selector: string) =>
  app.executeAsync<boolean>(`arguments[0](document.querySelector(${JSON.stringify(selector)}) !== null)`);
