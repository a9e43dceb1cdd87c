// Showing a document in the tree widget in a test page, and reading its state back.
import type { App } from './harness';

/** The topic elements of the tree widget. */
export const TOPICS = '.mindmap-host .map-container me-tpc';

/** Switches the renderer setting to the tree widget and shows the page's document as a map in `direction`. */
export async function showInTreeWidget(app: App, direction = 'side'): Promise<void> {
  await app.page.evaluate((d) => {
    const s = window.__quilloraApp!.store.getState();
    s.setMindRenderer('treeWidget');
    s.setDocMindType(d as never);
    s.setMode('mindmap');
  }, direction);
  await app.page.locator(TOPICS).first().waitFor();
}

/** The tree widget's zoom and pan, read from its map's transform. */
export function mapTransform(app: App): Promise<{ x: number; y: number; zoom: number }> {
  return app.page.evaluate(() => {
    const transform = document.querySelector<HTMLElement>('.mindmap-host .map-canvas')!.style.transform;
    const [, x, y] = /translate3d\(([-\d.]+)px, *([-\d.]+)px/.exec(transform)!.map(Number);
    const zoom = Number(/scale\(([-\d.]+)\)/.exec(transform)?.[1] ?? 1);
    return { x: x!, y: y!, zoom };
  });
}

/** Opens the editing box of the topic whose text is `text`: a click selects it, F2 edits (a double click goes by the clock). */
export async function beginEditing(app: App, text: string): Promise<void> {
  await app.page.locator(TOPICS, { hasText: text }).first().click();
  await app.page.keyboard.press('F2');
  await app.page.locator('#input-box').waitFor();
}
