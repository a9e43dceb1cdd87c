import { usePressedTitle } from '../pressedTitle';
import type { MenuItem } from './types';

interface EntriesProps {
  items: readonly MenuItem[];
  /** Closes the open menu and the drawer; runs before an entry's action. */
  close: () => void;
  /** Touch layout: no shortcut labels, submenus shown inline. */
  touch: boolean;
}

/** The entries of one menu, the same in the desktop lists and in the touch drawer. */
export function MenuEntries({ items, close, touch }: EntriesProps) {
  const choose = (run: (() => void) | undefined) => () => {
    close();
    run?.();
  };
  return (
    <>
      {items.map((item, index) => {
        const key = `${index}-${item.id ?? item.label ?? item.kind}`;
        switch (item.kind) {
          case 'sep':
            return <div key={key} className="menubar-sep" role="separator" />;
          case 'header':
            return (
              <div key={key} className="menubar-header">
                {item.label}
              </div>
            );
          case 'swatches':
            return (
              <div key={key} className="menubar-swatches">
                {item.swatches?.map((swatch) => (
                  <button
                    key={swatch.color}
                    type="button"
                    className={swatch.active ? 'menubar-swatch active' : 'menubar-swatch'}
                    style={{ background: swatch.color }}
                    title={swatch.color}
                    aria-label={swatch.color}
                    onClick={choose(swatch.onClick)}
                  />
                ))}
              </div>
            );
          case 'submenu':
            return (
              <div key={key} className={item.disabled ? 'menubar-submenu disabled' : 'menubar-submenu'} data-id={item.id}>
                <button type="button" className="menubar-item" disabled={item.disabled} aria-haspopup="menu">
                  <span className="menubar-check" />
                  <span className="menubar-label">{item.label}</span>
                  <span className="menubar-submenu-arrow">▸</span>
                </button>
                {!item.disabled && (
                  <div className="menubar-dropdown menubar-subdropdown" role="menu">
                    <MenuEntries items={item.items ?? []} close={close} touch={touch} />
                  </div>
                )}
              </div>
            );
          default:
            return <EntryButton key={key} item={item} touch={touch} onChoose={item.disabled ? undefined : choose(item.onClick)} />;
        }
      })}
    </>
  );
}

/** One entry that runs an action; choosing it closes the menu, so its title (a recent file's path) is left out while it is pressed. */
function EntryButton({ item, touch, onChoose }: { item: MenuItem; touch: boolean; onChoose: (() => void) | undefined }) {
  const titleProps = usePressedTitle(item.title);
  return (
    <button type="button" role="menuitem" className="menubar-item" data-id={item.id} disabled={item.disabled} {...titleProps} onClick={onChoose}>
      <span className="menubar-check">{item.checked ? '✓' : ''}</span>
      <span className="menubar-label">{item.label}</span>
      <span className="menubar-shortcut">{touch ? '' : (item.shortcut ?? '')}</span>
    </button>
  );
}
