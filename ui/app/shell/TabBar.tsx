import { useEffect, useRef, type MouseEvent, type Ref, type WheelEvent } from 'react';
import { viewTranslate } from '../../i18n';
import { newDocument, requestTabClose, switchTab } from '../files';
import { usePressedTitle } from '../pressedTitle';
import { PressedTitleButton } from '../PressedTitleButton';
import { useAppStore } from '../store';
import { report } from './report';

/** A tab's label: the last part of its path (the whole path when that is empty); null while untitled. */
export function tabLabel(path: string | null): string | null {
  if (path === null) return null;
  return path.split(/[/\\]/).pop() || path;
}

/** A mouse wheel turned over the tab bar scrolls it sideways. */
function scrollSideways(event: WheelEvent<HTMLDivElement>): void {
  if (event.deltaX === 0 && event.deltaY !== 0) event.currentTarget.scrollLeft += event.deltaY;
}

interface TabProps {
  id: string;
  ref: Ref<HTMLDivElement> | undefined;
  active: boolean;
  path: string | null;
  unsaved: boolean;
}

/**
 * One tab: a press switches to it, a middle press or its close button closes it.
 * Its path title is left out while it is pressed, since the tab may go.
 */
function Tab({ id, ref, active, path, unsaved }: TabProps) {
  const t = viewTranslate();
  const titleProps = usePressedTitle(path ?? t('app.untitled'));
  const dirtyTitleProps = usePressedTitle(t('app.dirtyTooltip'));
  const onPress = (event: MouseEvent): void => {
    if (event.button === 1) {
      event.preventDefault();
      report(requestTabClose(id));
    } else if (event.button === 0 && !active) {
      report(switchTab(id));
    }
  };
  return (
    <div ref={ref} className={active ? 'tab active' : 'tab'} role="tab" aria-selected={active} {...titleProps} onMouseDown={onPress}>
      <span className="tab-title">{tabLabel(path) ?? t('app.untitled')}</span>
      {unsaved && (
        <span className="tab-dirty" {...dirtyTitleProps}>
          ●
        </span>
      )}
      <PressedTitleButton
        className="tab-close"
        title={t('tab.close')}
        onMouseDown={(event) => event.stopPropagation()}
        onClick={(event) => {
          event.stopPropagation();
          report(requestTabClose(id));
        }}
      >
        ✕
      </PressedTitleButton>
    </div>
  );
}

/** The documents of a window in tab mode, as tabs; draws nothing in the other modes. */
export function TabBar() {
  const t = viewTranslate();
  const windowMode = useAppStore((s) => s.windowMode);
  const tabs = useAppStore((s) => s.tabs);
  const activeTabId = useAppStore((s) => s.activeTabId);
  const livePath = useAppStore((s) => s.filePath);
  const liveDirty = useAppStore((s) => s.dirty);
  const activeTab = useRef<HTMLDivElement>(null);
  // A bar too narrow for its tabs scrolls; the active tab is kept in view.
  useEffect(() => {
    activeTab.current?.scrollIntoView({ block: 'nearest', inline: 'nearest' });
  }, [activeTabId, tabs.length, windowMode]);
  if (windowMode !== 'tab') return null;

  return (
    <div className="tabbar" role="tablist" onWheel={scrollSideways}>
      {tabs.map((tab) => {
        const active = tab.id === activeTabId;
        return (
          <Tab
            key={tab.id}
            id={tab.id}
            ref={active ? activeTab : undefined}
            active={active}
            path={active ? livePath : tab.filePath}
            unsaved={active ? liveDirty : tab.dirty}
          />
        );
      })}
      <PressedTitleButton className="tab-new" title={t('tab.new')} onClick={() => report(newDocument())}>
        +
      </PressedTitleButton>
    </div>
  );
}
