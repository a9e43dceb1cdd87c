// The window material the host reports: the one stored for this launch, with
// which the configured windows were created. Whether a window can show a
// material at all is settled when it is created, so this answer also decides
// whether the windows this page creates are made see-through. The material
// effect shows the chosen material in a window that can show one.
import { invoke } from '../host/bridge';
import { clearEffects, setEffects } from '../host/window';
import { getTransport, type HostTransport } from '../host/transport';
import { windowMaterials, type WindowMaterial } from '../app/settings/choices';

// One answer per host connection, which lives as long as the page.
const reported = new WeakMap<HostTransport, Promise<WindowMaterial>>();

function asMaterial(answer: unknown): WindowMaterial {
  return windowMaterials.find((material) => material !== 'none' && material === answer) ?? 'none';
}

/**
 * The material the host stored for this launch; "none" outside the shell,
 * for an unknown answer or a failed call. The host is asked once; later
 * calls give the same answer.
 */
export function getWindowMaterial(): Promise<WindowMaterial> {
  const transport = getTransport();
  if (!transport) return Promise.resolve('none');
  let answer = reported.get(transport);
  if (!answer) {
    answer = invoke<unknown>('get_window_material').then(asMaterial, () => 'none' as const);
    reported.set(transport, answer);
  }
  return answer;
}

/** True when this launch has a window material: windows created now are made see-through. */
export async function hasWindowMaterial(): Promise<boolean> {
  return (await getWindowMaterial()) !== 'none';
}

/**
 * Stores `material` as the host's preference for the next launch ("none" as
 * the empty text). Outside the shell it does nothing; a failure is ignored.
 */
export async function applyWindowMaterial(material: WindowMaterial): Promise<void> {
  if (!getTransport()) return;
  try {
    await invoke('set_window_material', { material: material === 'none' ? '' : material });
  } catch {
    // The next launch keeps the material stored before.
  }
}

/** What the material effect reads of the window's store. */
export interface MaterialStore {
  getState(): { readonly windowMaterial: WindowMaterial; readonly acrylicTint: number };
  subscribe(listener: () => void): () => void;
}

/** The element whose `data-acrylic` and `--acrylic-tint` the style sheet reads. */
export type MaterialRoot = Pick<HTMLElement, 'setAttribute' | 'removeAttribute'> & {
  readonly style: Pick<CSSStyleDeclaration, 'setProperty'>;
};

/**
 * Keeps this window's material in step with the store until the returned
 * function is called. A window that was created see-through shows the chosen
 * material at once; one created opaque stays so until the next launch, and so
 * does a window whose effect the system refuses. The opacity always follows.
 */
export function windowMaterialEffect(store: MaterialStore, root: MaterialRoot = document.documentElement): () => void {
  let latest = 0;
  let shownMaterial: WindowMaterial | undefined;
  let shownTint: number | undefined;

  const showMaterial = async (material: WindowMaterial, change: number) => {
    const transparent = await hasWindowMaterial();
    if (change !== latest) return;
    if (transparent && material !== 'none') root.setAttribute('data-acrylic', material);
    else root.removeAttribute('data-acrylic');
    if (!transparent) return;
    try {
      if (material === 'none') await clearEffects();
      else await setEffects([material]);
    } catch {
      if (change === latest) root.removeAttribute('data-acrylic');
    }
  };

  const follow = () => {
    const { windowMaterial, acrylicTint } = store.getState();
    if (acrylicTint !== shownTint) {
      shownTint = acrylicTint;
      root.style.setProperty('--acrylic-tint', `${acrylicTint}%`);
    }
    if (windowMaterial !== shownMaterial) {
      shownMaterial = windowMaterial;
      void showMaterial(windowMaterial, ++latest);
    }
  };

  follow();
  const unsubscribe = store.subscribe(follow);
  return () => {
    latest++;
    unsubscribe();
  };
}
