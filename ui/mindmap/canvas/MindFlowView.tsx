import { useMemo, type CSSProperties, type Ref } from 'react';
import { ReactFlowProvider } from '@xyflow/react';
import '@xyflow/react/dist/style.css';
import type { MindDirection } from '../directions';
import type { GardenRenderer } from '../../flowers/gardenClient';
import { hostClassName, hostStyle } from './hostElement';
import { MindFlowCanvas, type MindCanvasHandle } from './MindFlowCanvas';
import { fillMindOptions, mergeMindLabels, type MindViewLabelsInput, type MindViewOptions } from './options';
import './mindFlow.css';
import './drag.css';
import './mapPanels.css';
import '../flowers/garden.css';

export interface MindFlowViewProps {
  markdown: string;
  onChange?: (body: string) => void;
  title?: string;
  direction?: MindDirection;
  /** A pick in the layout switcher; giving it shows the switcher unless `showStyleSwitcher` says otherwise. */
  onDirectionChange?: (direction: MindDirection) => void;
  showStyleSwitcher?: boolean;
  /** The node bar of touch devices. */
  showMobileBar?: boolean;
  foldedKeys?: ReadonlySet<string>;
  onFoldedKeysChange?: (keys: Set<string>) => void;
  options?: MindViewOptions;
  labels?: MindViewLabelsInput;
  onOpenLink?: (href: string) => void;
  readOnly?: boolean;
  dotColor?: string;
  /** Where an open node editor leaves its commit for whoever replaces the document. */
  registerFlush?: (flush: () => void) => () => void;
  /** A touch long press lifted a node; a short vibration where the webview can, by default. */
  onLongPress?: () => void;
  /** Flower mode: the garden painter (`createGardenRenderer`); the map is a garden while one is given. */
  garden?: GardenRenderer;
  /** The switcher's flowers button, shown only with this. */
  onFlowersToggle?: () => void;
  className?: string;
  style?: CSSProperties;
  ref?: Ref<MindCanvasHandle>;
}

function openInNewContext(href: string): void {
  window.open(href, '_blank', 'noopener,noreferrer');
}

function withClass(name: string, className: string | undefined): string {
  return className ? `${name} ${className}` : name;
}

/** The map of a Markdown body on a pannable, zoomable canvas; knows no store, only its props. */
export function MindFlowView(props: MindFlowViewProps) {
  const options = useMemo(() => fillMindOptions(props.options), [props.options]);
  const labels = useMemo(() => mergeMindLabels(props.labels), [props.labels]);
  const direction = props.direction ?? 'side';
  return (
    <ReactFlowProvider>
      <div className={hostClassName(direction, options, props.garden ? withClass('rf-garden-on', props.className) : props.className)} style={hostStyle(options, props.style)} tabIndex={-1}>
        <MindFlowCanvas
          markdown={props.markdown}
          title={props.title ?? 'Mind Map'}
          direction={direction}
          foldedKeys={props.foldedKeys}
          options={options}
          labels={labels}
          readOnly={props.readOnly ?? false}
          dotColor={props.dotColor ?? '#e6e6e6'}
          onChange={props.onChange}
          onFoldedKeysChange={props.onFoldedKeysChange}
          onOpenLink={props.onOpenLink ?? openInNewContext}
          registerFlush={props.registerFlush}
          onLongPress={props.onLongPress}
          handle={props.ref}
          onDirectionChange={props.onDirectionChange}
          showStyleSwitcher={props.showStyleSwitcher ?? props.onDirectionChange !== undefined}
          showMobileBar={props.showMobileBar ?? false}
          garden={props.garden}
          onFlowersToggle={props.onFlowersToggle}
        />
      </div>
    </ReactFlowProvider>
  );
}
