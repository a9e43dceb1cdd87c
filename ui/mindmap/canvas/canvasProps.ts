// What the map canvas is given by its view, and what the view can ask of it.
import type { Ref } from 'react';
import type { GardenRenderer } from '../../flowers/gardenClient';
import type { MindDirection } from '../directions';
import type { FlowExportOptions, MindImageFormat } from '../export';
import type { FullMindViewOptions, MindViewLabels } from './options';

/** What the view's owner can ask of a mounted map. */
export interface MindCanvasHandle {
  fitView(): void;
  /**
   * The whole map as an image over the canvas colour (unless the options
   * name one); null when the view is not mounted or has no nodes. A failed
   * capture rejects.
   */
  exportImage(format: MindImageFormat, options?: FlowExportOptions): Promise<Blob | null>;
}

export interface MindFlowCanvasProps {
  markdown: string;
  title: string;
  direction: string;
  foldedKeys?: ReadonlySet<string>;
  options: FullMindViewOptions;
  labels: MindViewLabels;
  readOnly: boolean;
  dotColor: string;
  onChange?: (body: string) => void;
  onFoldedKeysChange?: (keys: Set<string>) => void;
  onOpenLink: (href: string) => void;
  registerFlush?: (flush: () => void) => () => void;
  /** A long press lifted a node for dragging; a short vibration by default. */
  onLongPress?: () => void;
  handle?: Ref<MindCanvasHandle>;
  /** The layout switcher's pick; the switcher shows when `showStyleSwitcher` is on. */
  onDirectionChange?: (direction: MindDirection) => void;
  showStyleSwitcher?: boolean;
  /** The node bar of touch devices (never in read-only mode). */
  showMobileBar?: boolean;
  /** Flower mode's garden painter; giving it draws the map as a garden. */
  garden?: GardenRenderer;
  /** The switcher's flowers button; without it the button is not shown. */
  onFlowersToggle?: () => void;
}
