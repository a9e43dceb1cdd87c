// Opening a document as a map in a test page, and reading the map's state back.
import { openDocument, type App, type Harness } from './harness';

/** The document a fresh window starts with. */
export async function readStarter(harness: Harness): Promise<string> {
  const fresh = await harness.openApp({ answers: { take_opened_file: { value: null } }, emptyStorage: true });
  await fresh.page.waitForFunction(() => window.__quilloraApp !== undefined);
  const text = await fresh.page.evaluate(() => window.__quilloraApp!.store.getState().markdown);
  await fresh.close();
  return text;
}

/**
 * Shows the page's document as a map in `direction`, after replacing the
 * document with `text` when one is given, and waits for the first node of a
 * map drawn after the call.
 */
export async function showAsMap(app: App, direction = 'side', text?: string): Promise<void> {
  await app.page.evaluate(
    ([d, t]) => {
      document.querySelectorAll<HTMLElement>('.mindmap-host').forEach((host) => (host.dataset.earlier = ''));
      const s = window.__quilloraApp!.store.getState();
      if (t !== null) s.importDoc(t);
      window.__quilloraApp!.store.getState().setDocMindType(d as never);
      window.__quilloraApp!.store.getState().setMode('mindmap');
    },
    [direction, text ?? null] as const,
  );
  await app.page.locator('.mindmap-host:not([data-earlier]) .rf-mind-node').first().waitFor();
}

/** Opens `text` and shows it as a map, direction `direction`. */
export async function openMap(harness: Harness, text: string, direction = 'side', height = 720): Promise<App> {
  const opened = await openDocument(harness, text, height);
  await showAsMap(opened, direction);
  return opened;
}

/** The store's document body. */
export function markdown(a: App): Promise<string> {
  return a.page.evaluate(() => window.__quilloraApp!.store.getState().markdown);
}

/** The topic text of the selected node (without its content blocks), or null when none is selected. */
export function selectedTopic(a: App): Promise<string | null> {
  return a.page.evaluate(() => {
    const body = document.querySelector('.mindmap-host .rf-mind-node.selected .rf-mind-body');
    if (!body) return null;
    const topic = body.cloneNode(true) as Element;
    topic.querySelectorAll('.ql-blocks').forEach((blocks) => blocks.remove());
    return topic.textContent;
  });
}

/** Clicks the first node whose text starts with `text` and waits until it is the selection. */
export async function selectNode(a: App, text: string): Promise<void> {
  const node = a.page.locator('.rf-mind-node', { hasText: new RegExp(`^${text.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}`) }).first();
  await node.click();
  await node.and(a.page.locator('.selected')).waitFor();
}
