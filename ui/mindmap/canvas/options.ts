// The map view's options and labels: what the host passes, the defaults that
// fill the gaps, and the layout options they give.
import { fishboneRunFromAngle, type LayoutOptions } from '../layout';
import type { MindDirection } from '../directions';

export type MindEdgeShape = 'curve' | 'step' | 'straight';
export type MindNodeFill = 'tint' | 'solid' | 'outline';

/** The look and behaviour settings of the map view; every field optional at the view. */
export interface MindViewOptions {
  themeColor?: string;
  colorful?: boolean;
  circularDepth?: number;
  hGap?: number;
  vGap?: number;
  edgeShape?: MindEdgeShape;
  structuredEdgeShape?: MindEdgeShape;
  structuredFill?: MindNodeFill;
  fishboneAngle?: number;
  edgeWidth?: number;
  centerSelected?: boolean;
  maxHeadingLevel?: number;
  listIndent?: number;
  showNodeNumbers?: boolean;
}

export type FullMindViewOptions = Required<MindViewOptions>;

/** The value of every option the caller leaves out. */
export const mindViewDefaults: Readonly<FullMindViewOptions> = {
  themeColor: '#4a7cf0',
  colorful: true,
  circularDepth: 1,
  hGap: 60,
  vGap: 16,
  edgeShape: 'curve',
  structuredEdgeShape: 'step',
  structuredFill: 'tint',
  fishboneAngle: 60,
  edgeWidth: 2,
  centerSelected: true,
  maxHeadingLevel: 3,
  listIndent: 2,
  showNodeNumbers: false,
};

/** The given options over the defaults; a field set to undefined keeps its default. */
export function fillMindOptions(options: MindViewOptions | undefined): FullMindViewOptions {
  const full: Record<string, unknown> = { ...mindViewDefaults };
  if (options) {
    for (const [key, value] of Object.entries(options)) if (value !== undefined) full[key] = value;
  }
  return full as unknown as FullMindViewOptions;
}

/** The texts the map shows. */
export interface MindViewLabels {
  addChild: string;
  addBefore: string;
  addAfter: string;
  expand: string;
  collapse: string;
  directions: Record<MindDirection, string>;
  flowers: string;
  mobileAddChild: string;
  mobileAddSibling: string;
  mobileEdit: string;
  mobileDelete: string;
  /** Over the pane while a large map is first built. */
  building: string;
}

export type MindViewLabelsInput = Partial<Omit<MindViewLabels, 'directions'>> & { directions?: Partial<Record<MindDirection, string>> };

/** The built-in English labels. */
export const defaultMindLabels: Readonly<MindViewLabels> = {
  addChild: 'Add as child',
  addBefore: 'Add above',
  addAfter: 'Add below',
  expand: 'Expand',
  collapse: 'Collapse',
  directions: { left: 'Left', right: 'Right', side: 'Both', down: 'Top-down', fishbone: 'Fishbone', radial: 'Radial' },
  flowers: 'Flowers',
  mobileAddChild: 'Add child',
  mobileAddSibling: 'Add sibling',
  mobileEdit: 'Edit node',
  mobileDelete: 'Delete node',
  building: 'Building the map…',
};

/** The given labels over the English ones, the direction names merged name by name. */
export function mergeMindLabels(labels: MindViewLabelsInput | undefined): MindViewLabels {
  if (!labels) return { ...defaultMindLabels, directions: { ...defaultMindLabels.directions } };
  return { ...defaultMindLabels, ...labels, directions: { ...defaultMindLabels.directions, ...labels.directions } };
}

/** The layout's spacing for the options; flower mode widens the gaps and draws only the root circular. */
export function layoutOptionsFor(options: FullMindViewOptions, flowers = false): LayoutOptions {
  return {
    hGap: flowers ? Math.max(options.hGap * 1.6, 80) : options.hGap,
    vGap: flowers ? Math.max(options.vGap * 2, 28) : options.vGap,
    circularDepth: flowers ? 1 : options.circularDepth,
    fishboneRunPerRise: fishboneRunFromAngle(options.fishboneAngle),
  };
}
