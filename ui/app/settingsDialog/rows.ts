// The rows of the settings dialog as data. A section is a list of rows; each
// row names its control kind, its text key, when it shows, and how it reads
// and writes its setting. One control per kind draws every row of that kind.
import type { ComponentType } from 'react';
import type { SettingRange, WindowMaterial } from '../settings';
import type { AppState } from '../store';

/** What a row reads: the store, the platform and the answers the host gave the open dialog. */
export interface RowContext {
  readonly state: AppState;
  readonly isWindows: boolean;
  /** The material this window was started with ("none" until the host answered). */
  readonly launchMaterial: WindowMaterial;
  /** The host's remember-geometry preference as the switch shows it. */
  readonly rememberGeometry: boolean;
  /** Flips the remember-geometry preference. */
  readonly setRememberGeometry: (on: boolean) => void;
}

/** One choice of a segmented control or a drop-down list: a text key, or a name shown as it is. */
export interface SettingOption<V extends string | number = string | number> {
  readonly value: V;
  readonly labelKey?: string;
  readonly label?: string;
}

interface RowBase {
  /** The label's text key; the description's key is this key followed by ".desc". */
  readonly labelKey: string;
  /** Indented under the row above, to which it belongs. */
  readonly sub?: boolean;
  /** When the row shows; always when absent. */
  readonly shown?: (ctx: RowContext) => boolean;
}

export interface SwitchRow extends RowBase {
  readonly kind: 'switch';
  readonly value: (ctx: RowContext) => boolean;
  readonly set: (ctx: RowContext, on: boolean) => void;
}

export interface SegmentedRow extends RowBase {
  readonly kind: 'segmented';
  readonly options: readonly SettingOption[];
  /** Lets the buttons wrap onto several lines. */
  readonly wrap?: boolean;
  readonly value: (ctx: RowContext) => string | number;
  readonly set: (ctx: RowContext, value: string | number) => void;
}

export interface SelectRow extends RowBase {
  readonly kind: 'select';
  readonly options: (ctx: RowContext) => readonly SettingOption[];
  readonly value: (ctx: RowContext) => string | number;
  readonly set: (ctx: RowContext, value: string | number) => void;
}

export interface SliderRow extends RowBase {
  readonly kind: 'slider';
  readonly range: Pick<SettingRange, 'min' | 'max'>;
  readonly step: number;
  /** Printed after the value ("px", "%"); none when absent. */
  readonly unit?: string;
  /** Decimals of the printed value; as the number prints when absent. */
  readonly decimals?: number;
  readonly value: (ctx: RowContext) => number;
  readonly set: (ctx: RowContext, value: number) => void;
}

export interface TextRow extends RowBase {
  readonly kind: 'text';
  readonly placeholderKey: string;
  readonly value: (ctx: RowContext) => string;
  readonly set: (ctx: RowContext, text: string) => void;
}

export interface ColorRow extends RowBase {
  readonly kind: 'color';
  readonly swatches: readonly string[];
  readonly customKey: string;
  readonly value: (ctx: RowContext) => string;
  readonly set: (ctx: RowContext, color: string) => void;
}

/** A small capitalised title over the rows after it. */
export interface HeadingRow extends RowBase {
  readonly kind: 'heading';
}

/** A warning-coloured line under the row above. */
export interface NoteRow extends RowBase {
  readonly kind: 'note';
}

/** A row drawn by a component of its own (the language row). */
export interface CustomRow extends RowBase {
  readonly kind: 'custom';
  readonly component: ComponentType;
}

export type SettingRowSpec =
  | SwitchRow
  | SegmentedRow
  | SelectRow
  | SliderRow
  | TextRow
  | ColorRow
  | HeadingRow
  | NoteRow
  | CustomRow;

/** The rows of a section that show in `ctx`, in order. */
export function visibleRows(rows: readonly SettingRowSpec[], ctx: RowContext): SettingRowSpec[] {
  return rows.filter((row) => row.shown?.(ctx) ?? true);
}
