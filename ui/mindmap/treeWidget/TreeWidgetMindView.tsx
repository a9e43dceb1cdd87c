import { useEffect, useRef, useState } from 'react';
import { isMobile } from '../../app/platform';
import { registerPendingFlush } from '../../app/pendingFlush';
import { appStore } from '../../app/store';
import { setTreeWidgetMap } from '../export';
import type { TreeWidget } from './renderer';
import { mountTreeWidget } from './session';
import { TreeWidgetNodeBar } from './TreeWidgetNodeBar';
import './treeWidget.css';

/** The active document as a tree-widget map (left, right or both sides), kept in step with the store. */
export function TreeWidgetMindView() {
  const host = useRef<HTMLDivElement>(null);
  const [widget, setWidget] = useState<TreeWidget | null>(null);
  useEffect(() => {
    const session = mountTreeWidget(host.current!, appStore, { registerFlush: registerPendingFlush, setExportMap: setTreeWidgetMap });
    setWidget(session.widget);
    return () => session.teardown();
  }, []);
  return (
    <>
      <div className="mindmap-host" ref={host} />
      {isMobile && widget && <TreeWidgetNodeBar renderer={widget} />}
    </>
  );
}
