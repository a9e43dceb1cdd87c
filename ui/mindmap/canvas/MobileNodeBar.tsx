import { NODE_BAR_BUTTONS, type NodeBarButton } from './nodeBar';
import type { MindViewLabels } from './options';

export interface MobileNodeBarProps {
  labels: MindViewLabels;
  onPress(button: NodeBarButton): void;
}

/** The touch bar along the bottom of the map: add a child, add a sibling, edit, delete. */
export function MobileNodeBar({ labels, onPress }: MobileNodeBarProps) {
  return (
    <div className="rf-node-bar">
      {NODE_BAR_BUTTONS.map(({ button, icon, label }) => {
        const text = labels[label] as string;
        return (
          <button
            key={button}
            type="button"
            className={button === 'delete' ? 'rf-node-btn rf-node-btn-danger' : 'rf-node-btn'}
            data-button={button}
            title={text}
            aria-label={text}
            onClick={() => onPress(button)}
          >
            <span className="rf-node-icon" aria-hidden="true">
              {icon}
            </span>
            <span>{text}</span>
          </button>
        );
      })}
    </div>
  );
}
