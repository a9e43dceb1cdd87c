// The map's keyboard: which keys reach the map, and what each asks for.
// The decisions live here; the view supplies the commands.
import type { NavDirection } from './navigation';

/** How long Ctrl/Cmd+K waits for its level key. */
export const CHORD_MS = 2000;

/** The fields of a key event the map reads. */
export interface MapKeyEvent {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
  altKey: boolean;
  target: EventTarget | null;
  preventDefault(): void;
}

/** What a key may ask of the view. */
export interface MapKeyCommands {
  expandToLevel(level: number): void;
  fitView(): void;
  zoomIn(): void;
  zoomOut(): void;
  zoomReset(): void;
  navigate(direction: NavDirection): void;
  moveAmongSiblings(id: string, delta: -1 | 1): void;
  addChild(id: string): void;
  addSiblingAfter(id: string): void;
  addSiblingBefore(id: string): void;
  insertParent(id: string): void;
  startEditing(id: string): void;
  /** Deletes the selected deletable nodes. */
  deleteSelection(): void;
}

/** Where the map sits in the page, and what is selected and hovered there. */
export interface MapKeyScope {
  host: { contains(other: Node | null): boolean } | null;
  body: unknown;
  documentElement: unknown;
  readOnly: boolean;
  selectedId: string | null;
  hoveredId: string | null;
}

/** The pending Ctrl/Cmd+K: until when its level key counts (0 when none). */
export interface ChordState {
  until: number;
}

const ARROWS: Record<string, NavDirection> = { ArrowUp: 'up', ArrowDown: 'down', ArrowLeft: 'left', ArrowRight: 'right' };
const MODIFIERS = new Set(['Control', 'Meta', 'Shift', 'Alt']);
const TYPING = 'textarea, input, [contenteditable="true"]';

function levelOf(key: string): number | null {
  if (key === '=') return Infinity;
  return /^[0-9]$/.test(key) ? Number(key) : null;
}

function isTyping(target: EventTarget | null): boolean {
  const closest = (target as Element | null)?.closest;
  return typeof closest === 'function' && closest.call(target, TYPING) !== null;
}

/** The key is the map's: its target lies in the map, or the page itself has the focus while the pointer rests on a node. */
function reachesMap(event: MapKeyEvent, scope: MapKeyScope): boolean {
  const target = event.target;
  if (scope.host && target && scope.host.contains(target as Node)) return true;
  const onPage = target === null || target === scope.body || target === scope.documentElement;
  return onPage && scope.hoveredId !== null;
}

/**
 * Handles a key pressed anywhere in the window on behalf of the map; true
 * when the map took it (its default is then prevented). `now` is the time
 * in milliseconds the chord's wait is measured with.
 */
export function handleMapKey(event: MapKeyEvent, scope: MapKeyScope, chord: ChordState, commands: MapKeyCommands, now: number): boolean {
  if (isTyping(event.target) || !reachesMap(event, scope)) return false;
  const mod = event.ctrlKey || event.metaKey;
  const take = (act: () => void): true => {
    event.preventDefault();
    act();
    return true;
  };

  if (chord.until > now) {
    const level = levelOf(event.key);
    if (level !== null) {
      chord.until = 0;
      return take(() => commands.expandToLevel(level));
    }
    if (!MODIFIERS.has(event.key)) chord.until = 0;
  }
  if (mod && (event.key === 'k' || event.key === 'K')) return take(() => (chord.until = now + CHORD_MS));
  if (event.key === 'F1') return take(() => commands.fitView());
  if (mod && (event.key === '=' || event.key === '+')) return take(() => commands.zoomIn());
  if (mod && event.key === '-') return take(() => commands.zoomOut());
  if (mod && event.key === '0') return take(() => commands.zoomReset());

  const target = scope.selectedId ?? scope.hoveredId;
  if (!scope.readOnly && target !== null) {
    const reorder =
      event.key === 'PageUp' || (event.altKey && event.key === 'ArrowUp') ? -1 : event.key === 'PageDown' || (event.altKey && event.key === 'ArrowDown') ? 1 : 0;
    if (reorder !== 0) return take(() => commands.moveAmongSiblings(target, reorder));
  }
  const arrow = ARROWS[event.key];
  if (arrow) return take(() => commands.navigate(arrow));
  if (scope.readOnly) return false;
  if ((event.key === 'Delete' || event.key === 'Backspace') && scope.selectedId !== null) return take(() => commands.deleteSelection());
  if (target === null) return false;
  if (event.key === 'Tab') return take(() => commands.addChild(target));
  if (event.key === 'Enter') {
    if (mod) return take(() => commands.insertParent(target));
    if (event.shiftKey) return take(() => commands.addSiblingBefore(target));
    return take(() => commands.addSiblingAfter(target));
  }
  if (event.key === 'F2') return take(() => commands.startEditing(target));
  return false;
}
