import { mindDirections, type MindDirection } from '../directions';

/** One layout's icon on a 20 × 20 grid: a filled dot, stroked lines and stroked rings. */
interface DirectionIcon {
  dot: [cx: number, cy: number, r: number];
  strokes: string;
  rings?: [cx: number, cy: number][];
}

const RING_RADIUS = 1.7;

const DIRECTION_ICONS: Record<MindDirection, DirectionIcon> = {
  left: { dot: [16.5, 10, 2.2], strokes: 'M14.5 10h-4M10.5 6v8M10.5 6h-5M10.5 14h-5' },
  right: { dot: [3.5, 10, 2.2], strokes: 'M5.5 10h4M9.5 6v8M9.5 6h5M9.5 14h5' },
  side: { dot: [10, 10, 2.2], strokes: 'M8 9H4M12 11h4M8 9V6H4M12 11v3h4' },
  down: { dot: [10, 3.5, 2.2], strokes: 'M10 5.5v4M6 9.5h8M6 9.5v5M14 9.5v5' },
  fishbone: { dot: [17, 10, 2], strokes: 'M2 10h13M7 10l-2.5-4M7 10l-2.5 4M12 10l-2.5-4M12 10l-2.5 4' },
  radial: {
    dot: [10, 10, 2.6],
    strokes: 'M10 7.4V5M12.3 11.3l2.1 1.2M7.7 11.3l-2.1 1.2',
    rings: [
      [10, 3.3],
      [15.9, 13.4],
      [4.1, 13.4],
    ],
  },
};

function DirectionGlyph({ direction }: { direction: MindDirection }) {
  const { dot, strokes, rings = [] } = DIRECTION_ICONS[direction];
  return (
    <svg viewBox="0 0 20 20" aria-hidden="true" focusable="false">
      <path d={strokes} />
      {rings.map(([cx, cy]) => (
        <circle key={`${cx},${cy}`} cx={cx} cy={cy} r={RING_RADIUS} />
      ))}
      <circle cx={dot[0]} cy={dot[1]} r={dot[2]} fill="currentColor" stroke="none" />
    </svg>
  );
}

export interface StyleSwitcherProps {
  current: MindDirection | string;
  /** The layouts' names, shown as titles and read as the buttons' names. */
  labels: Record<MindDirection, string>;
  onPick(direction: MindDirection): void;
  /** Flower mode is on: the flowers button shows pressed. */
  flowers?: boolean;
  flowersLabel?: string;
  /** The flowers button's click; without it there is no flowers button. */
  onFlowersToggle?: () => void;
}

const FLOWER_PETALS =
  'M13 4.6c-.9-1.9.9-3 0-3 0 0 1 1.1 0 3zM14.6 5.6c1.6-1.4 2.9.3 2.6.3 0 0-1.4-.6-2.6-.3zM14.1 7.7c1.1 1.9-.9 2.8-.6 2.6 0 0 .2-1.5.6-2.6zM11.9 7.7c-1.1 1.9.9 2.8.6 2.6 0 0-.2-1.5-.6-2.6zM11.4 5.6c-1.6-1.4-2.9.3-2.6.3 0 0 1.4-.6 2.6-.3z';

function FlowerGlyph() {
  return (
    <svg viewBox="0 0 20 20" aria-hidden="true" focusable="false">
      <path d="M8 18c0-4 1-7 4-9.5" />
      <path d="M8.6 14.2c-2.6-.2-4.2-1.6-4.4-3.6 2.4-.1 3.9 1.2 4.4 3.6z" fill="currentColor" stroke="none" />
      <circle cx={13} cy={6.2} r={1.3} fill="currentColor" stroke="none" />
      <path d={FLOWER_PETALS} />
    </svg>
  );
}

/** The map's layout buttons: one per direction, the current one pressed; a click picks that direction, also the current one. */
export function StyleSwitcher({ current, labels, onPick, flowers = false, flowersLabel = 'Flowers', onFlowersToggle }: StyleSwitcherProps) {
  return (
    <div className="rf-style-switcher">
      {mindDirections.map((direction) => {
        const active = direction === current;
        return (
          <button
            key={direction}
            type="button"
            className={active ? 'rf-style-btn active' : 'rf-style-btn'}
            data-direction={direction}
            title={labels[direction]}
            aria-label={labels[direction]}
            aria-pressed={active}
            onClick={() => onPick(direction)}
          >
            <DirectionGlyph direction={direction} />
          </button>
        );
      })}
      {onFlowersToggle && (
        <button
          type="button"
          className={flowers ? 'rf-style-btn rf-style-flowers active' : 'rf-style-btn rf-style-flowers'}
          title={flowersLabel}
          aria-label={flowersLabel}
          aria-pressed={flowers}
          onClick={onFlowersToggle}
        >
          <FlowerGlyph />
        </button>
      )}
    </div>
  );
}
