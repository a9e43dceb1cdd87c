// A mode of the editor switched by a state effect: a boolean field, off at
// creation, and whether an update carried the effect.
import { StateField, type StateEffectType } from '@codemirror/state';
import type { ViewUpdate } from '@codemirror/view';

/** A boolean field that starts off and takes the value of every `effect`. */
export function modeField(effect: StateEffectType<boolean>): StateField<boolean> {
  return StateField.define<boolean>({
    create: () => false,
    update(value, tr) {
      for (const e of tr.effects) if (e.is(effect)) value = e.value;
      return value;
    },
  });
}

/** True when one of the update's transactions carries `effect` (with value `on`, when given). */
export function carriesMode(update: ViewUpdate, effect: StateEffectType<boolean>, on?: boolean): boolean {
  return update.transactions.some((tr) => tr.effects.some((e) => e.is(effect) && (on === undefined || e.value === on)));
}
