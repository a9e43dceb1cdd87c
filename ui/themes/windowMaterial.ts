// The window material the host reports: the one stored for this launch, with
// which the configured windows were created. Whether a window can show a
// material at all is settled when it is created, so this answer also decides
// whether the windows this page creates are made see-through.
import { invoke } from '../host/bridge';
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
