// The "remember window size & position" switch: a preference the host keeps,
// read each time the dialog opens. The user's clicks win over a reading that
// arrives after them: once clicked, the host's first answer is stale and is
// dropped, where it used to take the switch and undo the click.
import { invoke } from '../../host/bridge';

/** The host's two commands for the preference. */
export interface GeometryHost {
  get(): Promise<unknown>;
  set(enabled: boolean): Promise<unknown>;
}

export const geometryHost: GeometryHost = {
  get: () => invoke('get_remember_window_geometry'),
  set: (enabled) => invoke('set_remember_window_geometry', { enabled }),
};

export interface GeometrySwitch {
  /** The position the switch shows. */
  readonly on: () => boolean;
  /** Flips the switch at once and writes the new position; a failed write puts back the position before this click. */
  readonly click: () => void;
  /** The dialog closed: answers from now on change nothing. */
  readonly close: () => void;
}

/**
 * A switch for one opening of the dialog. It starts off, asks the host, and
 * calls `changed` whenever the shown position changes.
 */
export function openGeometrySwitch(host: GeometryHost, changed: (on: boolean) => void): GeometrySwitch {
  let on = false;
  let clicked = false;
  let open = true;
  const show = (next: boolean) => {
    if (!open || next === on) return;
    on = next;
    changed(on);
  };

  host.get().then(
    (answer) => {
      if (!clicked) show(answer === true);
    },
    () => {
      // The switch stays off; nothing is shown.
    },
  );

  return {
    on: () => on,
    click: () => {
      if (!open) return;
      const before = on;
      clicked = true;
      show(!before);
      host.set(!before).catch(() => show(before));
    },
    close: () => {
      open = false;
    },
  };
}
