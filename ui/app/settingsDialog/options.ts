// The choices offered by the dialog's segmented controls and lists, in display order.
import { mindRendererNames, windowMaterials, type WindowMaterial } from '../settings';
import type { SettingOption } from './rows';

export const startModeOptions: readonly SettingOption[] = [
  { value: 'editor', labelKey: 'startMode.editor' },
  { value: 'mindmap', labelKey: 'startMode.mindmap' },
];

export const windowModeOptions: readonly SettingOption[] = [
  { value: 'single', labelKey: 'settings.windowMode.single' },
  { value: 'window', labelKey: 'settings.windowMode.multi' },
  { value: 'tab', labelKey: 'settings.windowMode.tab' },
];

export const checkboxShapeOptions: readonly SettingOption[] = [
  { value: 'circle', labelKey: 'checkboxShape.circle' },
  { value: 'square', labelKey: 'checkboxShape.square' },
  { value: 'rounded', labelKey: 'checkboxShape.rounded' },
];

/** The dialog's order of the directions (not the order of the direction list). */
export const directionOptions: readonly SettingOption[] = [
  { value: 'left', labelKey: 'dir.left' },
  { value: 'side', labelKey: 'dir.side' },
  { value: 'right', labelKey: 'dir.right' },
  { value: 'down', labelKey: 'dir.down' },
  { value: 'fishbone', labelKey: 'dir.fishbone' },
  { value: 'radial', labelKey: 'dir.radial' },
];

/** Both connector-shape rows. */
export const edgeShapeOptions: readonly SettingOption[] = [
  { value: 'step', labelKey: 'edge.step' },
  { value: 'curve', labelKey: 'edge.curve' },
  { value: 'straight', labelKey: 'edge.straight' },
];

export const nodeFillOptions: readonly SettingOption[] = [
  { value: 'tint', labelKey: 'fill.tint' },
  { value: 'solid', labelKey: 'fill.solid' },
  { value: 'outline', labelKey: 'fill.outline' },
];

export const lineEndingOptions: readonly SettingOption[] = [
  { value: 'auto', labelKey: 'settings.lineEnding.auto' },
  { value: 'lf', labelKey: 'settings.lineEnding.lf' },
  { value: 'crlf', labelKey: 'settings.lineEnding.crlf' },
];

/** The tree-widget renderer first, then the graph canvas; each under its own name, untranslated. */
export const rendererOptions: readonly SettingOption[] = [
  { value: 'treeWidget', label: mindRendererNames.treeWidget },
  { value: 'canvas', label: mindRendererNames.canvas },
];

/** The numbers 1 to 6, for the heading depth and the circular border depth. */
export const depthOptions: readonly SettingOption[] = [1, 2, 3, 4, 5, 6].map((n) => ({ value: n, label: String(n) }));

const materialLabelKeys: Readonly<Record<WindowMaterial, string>> = {
  none: 'settings.material.none',
  mica: 'settings.material.mica',
  acrylic: 'settings.material.acrylic',
  blur: 'settings.material.blur',
  tabbed: 'settings.material.tabbed',
};

export const materialOptions: readonly SettingOption[] = windowMaterials.map((m) => ({ value: m, labelKey: materialLabelKeys[m] }));
