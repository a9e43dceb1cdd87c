// The rows of the dialog's own sections: General, Appearance, Mindmap, Files.
import { applyWindowMaterial } from '../../themes/windowMaterial';
import type { MindDirection } from '../../mindmap/directions';
import {
  accentSwatches,
  acrylicTintRange,
  checkboxRadiusRange,
  editorLineHeightRange,
  editorListIndentRange,
  fishboneAngleRange,
  mindEdgeWidthRange,
  mindHGapRange,
  mindVGapRange,
  resolveMindRenderer,
  type ChoiceValues,
} from '../settings';
import type { switchSetterNames } from '../store/settingSetters';
import { LanguageRow } from './LanguageRow';
import {
  checkboxShapeOptions,
  depthOptions,
  directionOptions,
  edgeShapeOptions,
  lineEndingOptions,
  materialOptions,
  nodeFillOptions,
  rendererOptions,
  startModeOptions,
  windowModeOptions,
} from './options';
import type { RowContext, SettingRowSpec, SwitchRow } from './rows';

type SwitchName = (typeof switchSetterNames)[number];

/** A switch bound to the store field `name` and its setter. */
function storeSwitch(labelKey: string, name: SwitchName, extra: Partial<SwitchRow> = {}): SwitchRow {
  const setter = `set${name[0]!.toUpperCase()}${name.slice(1)}` as `set${Capitalize<SwitchName>}`;
  return {
    kind: 'switch',
    labelKey,
    value: (ctx) => ctx.state[name],
    set: (ctx, on) => ctx.state[setter](on),
    ...extra,
  };
}

/** The choice the store holds for `name`, as the segmented control compares it. */
const choice = <K extends keyof ChoiceValues>(value: string | number) => value as ChoiceValues[K];

export const generalRows: readonly SettingRowSpec[] = [
  { kind: 'custom', labelKey: 'settings.language', component: LanguageRow },
  {
    kind: 'segmented',
    labelKey: 'settings.startView',
    options: startModeOptions,
    value: (ctx) => ctx.state.startMode,
    set: (ctx, v) => ctx.state.setStartMode(choice<'startMode'>(v)),
  },
  storeSwitch('settings.startWithExample', 'startWithExample'),
  storeSwitch('settings.linkFromClipboard', 'linkFromClipboard'),
  {
    kind: 'segmented',
    labelKey: 'settings.windowMode',
    options: windowModeOptions,
    value: (ctx) => ctx.state.windowMode,
    set: (ctx, v) => ctx.state.setWindowMode(choice<'windowMode'>(v)),
  },
  {
    kind: 'switch',
    labelKey: 'settings.rememberWindowGeometry',
    value: (ctx) => ctx.rememberGeometry,
    set: (ctx, on) => ctx.setRememberGeometry(on),
  },
];

const materialChosen = (ctx: RowContext) => ctx.isWindows && ctx.state.windowMaterial !== 'none';
const statusBarOn = (ctx: RowContext) => ctx.state.statusBar;

export const appearanceRows: readonly SettingRowSpec[] = [
  {
    kind: 'color',
    labelKey: 'settings.themeColor',
    swatches: accentSwatches,
    customKey: 'settings.themeColor.custom',
    value: (ctx) => ctx.state.themeColor,
    set: (ctx, color) => ctx.state.setThemeColor(color),
  },
  {
    kind: 'segmented',
    labelKey: 'settings.material',
    options: materialOptions,
    wrap: true,
    shown: (ctx) => ctx.isWindows,
    value: (ctx) => ctx.state.windowMaterial,
    set: (ctx, v) => {
      const material = choice<'windowMaterial'>(v);
      ctx.state.setWindowMaterial(material);
      void applyWindowMaterial(material);
    },
  },
  { kind: 'note', labelKey: 'settings.material.restart', shown: (ctx) => materialChosen(ctx) && ctx.launchMaterial === 'none' },
  {
    kind: 'slider',
    labelKey: 'settings.acrylicTint',
    range: acrylicTintRange,
    step: 5,
    unit: '%',
    shown: materialChosen,
    value: (ctx) => ctx.state.acrylicTint,
    set: (ctx, v) => ctx.state.setAcrylicTint(v),
  },
  {
    kind: 'slider',
    labelKey: 'settings.lineHeight',
    range: editorLineHeightRange,
    step: 0.1,
    decimals: 1,
    value: (ctx) => ctx.state.editorLineHeight,
    set: (ctx, v) => ctx.state.setEditorLineHeight(v),
  },
  {
    kind: 'slider',
    labelKey: 'settings.listIndent',
    range: editorListIndentRange,
    step: 1,
    value: (ctx) => ctx.state.editorListIndent,
    set: (ctx, v) => ctx.state.setEditorListIndent(v),
  },
  storeSwitch('settings.showBanner', 'showBanner'),
  {
    kind: 'segmented',
    labelKey: 'settings.checkboxShape',
    options: checkboxShapeOptions,
    value: (ctx) => ctx.state.checkboxShape,
    set: (ctx, v) => ctx.state.setCheckboxShape(choice<'checkboxShape'>(v)),
  },
  {
    kind: 'slider',
    labelKey: 'settings.checkboxRadius',
    sub: true,
    range: checkboxRadiusRange,
    step: 1,
    unit: 'px',
    shown: (ctx) => ctx.state.checkboxShape === 'rounded',
    value: (ctx) => ctx.state.checkboxRadius,
    set: (ctx, v) => ctx.state.setCheckboxRadius(v),
  },
  storeSwitch('settings.checkboxConfetti', 'checkboxConfetti'),
  storeSwitch('settings.checkboxRipple', 'checkboxRipple'),
  storeSwitch('settings.checkboxShake', 'checkboxShake'),
  storeSwitch('settings.checkboxFireworks', 'checkboxFireworks'),
  storeSwitch('settings.statusBar', 'statusBar'),
  storeSwitch('settings.statusBarChars', 'statusBarChars', { sub: true, shown: statusBarOn }),
  storeSwitch('settings.statusBarWords', 'statusBarWords', { sub: true, shown: statusBarOn }),
  storeSwitch('settings.statusBarReadTime', 'statusBarReadTime', { sub: true, shown: statusBarOn }),
  storeSwitch('settings.statusBarTasks', 'statusBarTasks', { sub: true, shown: statusBarOn }),
];

/** The graph-canvas rows show while the active document's map is drawn on the graph canvas. */
const onCanvas = (ctx: RowContext) => resolveMindRenderer(ctx.state.mindRenderer, ctx.state.mindDirection) === 'canvas';

export const mindmapRows: readonly SettingRowSpec[] = [
  {
    kind: 'segmented',
    labelKey: 'settings.renderer',
    options: rendererOptions,
    value: (ctx) => ctx.state.mindRenderer,
    set: (ctx, v) => ctx.state.setMindRenderer(choice<'mindRenderer'>(v)),
  },
  {
    kind: 'select',
    labelKey: 'settings.headingDepth',
    options: () => depthOptions,
    value: (ctx) => ctx.state.maxHeadingLevel,
    set: (ctx, v) => ctx.state.setMaxHeadingLevel(Number(v)),
  },
  {
    kind: 'select',
    labelKey: 'settings.circularDepth',
    options: () => depthOptions,
    value: (ctx) => ctx.state.circularBorderDepth,
    set: (ctx, v) => ctx.state.setCircularBorderDepth(Number(v)),
  },
  storeSwitch('settings.nodeNumbers', 'mindNodeNumbers'),
  {
    kind: 'switch',
    labelKey: 'settings.foldMemory',
    value: (ctx) => ctx.state.foldMemory,
    set: (ctx, on) => ctx.state.setFoldMemory(on),
  },
  {
    kind: 'segmented',
    labelKey: 'settings.direction',
    options: directionOptions,
    value: (ctx) => ctx.state.mindDirectionDefault,
    set: (ctx, v) => ctx.state.setMindDirection(v as MindDirection),
  },
  { kind: 'heading', labelKey: 'settings.rfTheme', shown: onCanvas },
  storeSwitch('settings.colorful', 'mindColorful', { shown: onCanvas }),
  storeSwitch('settings.mindFlora', 'mindFlora', { shown: onCanvas }),
  storeSwitch('settings.centerSelected', 'mindCenterSelected', { shown: onCanvas }),
  {
    kind: 'slider',
    labelKey: 'settings.connectorThickness',
    range: mindEdgeWidthRange,
    step: 0.5,
    unit: 'px',
    shown: onCanvas,
    value: (ctx) => ctx.state.mindEdgeWidth,
    set: (ctx, v) => ctx.state.setMindEdgeWidth(v),
  },
  {
    kind: 'slider',
    labelKey: 'settings.hSpacing',
    range: mindHGapRange,
    step: 5,
    unit: 'px',
    shown: onCanvas,
    value: (ctx) => ctx.state.mindHGap,
    set: (ctx, v) => ctx.state.setMindHGap(v),
  },
  {
    kind: 'slider',
    labelKey: 'settings.vSpacing',
    range: mindVGapRange,
    step: 2,
    unit: 'px',
    shown: onCanvas,
    value: (ctx) => ctx.state.mindVGap,
    set: (ctx, v) => ctx.state.setMindVGap(v),
  },
  {
    kind: 'segmented',
    labelKey: 'settings.branchShape',
    options: edgeShapeOptions,
    shown: onCanvas,
    value: (ctx) => ctx.state.mindEdgeShape,
    set: (ctx, v) => ctx.state.setMindEdgeShape(choice<'mindEdgeShape'>(v)),
  },
  { kind: 'heading', labelKey: 'settings.topdownTheme', shown: onCanvas },
  {
    kind: 'segmented',
    labelKey: 'settings.nodeFill',
    options: nodeFillOptions,
    shown: onCanvas,
    value: (ctx) => ctx.state.structuredNodeFill,
    set: (ctx, v) => ctx.state.setStructuredNodeFill(choice<'structuredNodeFill'>(v)),
  },
  {
    kind: 'segmented',
    labelKey: 'settings.connectorShape',
    options: edgeShapeOptions,
    shown: onCanvas,
    value: (ctx) => ctx.state.structuredEdgeShape,
    set: (ctx, v) => ctx.state.setStructuredEdgeShape(choice<'structuredEdgeShape'>(v)),
  },
  { kind: 'heading', labelKey: 'settings.fishboneTheme', shown: onCanvas },
  {
    kind: 'slider',
    labelKey: 'settings.boneAngle',
    range: fishboneAngleRange,
    step: 1,
    unit: '°',
    shown: onCanvas,
    value: (ctx) => ctx.state.fishboneAngle,
    set: (ctx, v) => ctx.state.setFishboneAngle(v),
  },
];

export const filesRows: readonly SettingRowSpec[] = [
  storeSwitch('settings.syncName', 'syncHeadingFilename'),
  storeSwitch('settings.autoHeading', 'autoHeadingOnEmpty'),
  {
    kind: 'text',
    labelKey: 'settings.imageDir',
    placeholderKey: 'settings.imageDir.placeholder',
    value: (ctx) => ctx.state.imageSaveDir,
    set: (ctx, text) => ctx.state.setImageSaveDir(text),
  },
  {
    kind: 'select',
    labelKey: 'settings.lineEnding',
    options: () => lineEndingOptions,
    value: (ctx) => ctx.state.lineEnding,
    set: (ctx, v) => ctx.state.setLineEnding(choice<'lineEnding'>(v)),
  },
];
