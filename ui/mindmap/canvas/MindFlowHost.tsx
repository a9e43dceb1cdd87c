import { useEffect, useMemo, useRef } from 'react';
import { openLink } from '../../app/files/links';
import { isMobile } from '../../app/platform';
import { registerPendingFlush } from '../../app/pendingFlush';
import { appStore, useAppStore } from '../../app/store';
import { viewTranslate } from '../../i18n';
import { setMindmapExporter } from '../export';
import { createGardenRenderer, warmGardenWorker } from '../../flowers/gardenClient';
import { flowerModeOf } from '../flowers/mode';
import type { MindCanvasHandle } from './MindFlowCanvas';
import { guardedWriters, mindDotColor, mindLabelsFrom, mindOptionsFrom, mindThemeStyle, mindTitleFor, optionValues } from './hostValues';
import { MindFlowView } from './MindFlowView';
import { sameValue } from './reuse';

function openLinkQuietly(href: string): void {
  void openLink(href);
}

/** The map of the active document, kept in step with the store. */
export function MindFlowHost() {
  const t = viewTranslate();
  const markdown = useAppStore((s) => s.markdown);
  const filePath = useAppStore((s) => s.filePath);
  const foldedKeys = useAppStore((s) => s.foldedKeys);
  const direction = useAppStore((s) => s.mindDirection);
  const setDocMindType = useAppStore((s) => s.setDocMindType);
  const editorTheme = useAppStore((s) => s.editorTheme);
  const editorThemeMode = useAppStore((s) => s.editorThemeMode);
  const editorThemePresets = useAppStore((s) => s.editorThemePresets);
  const flowers = useAppStore((s) => flowerModeOf(s.frontmatter, s.mindFlora));
  const setDocMindFlora = useAppStore((s) => s.setDocMindFlora);
  const floraStyle = useAppStore((s) => s.bgFloraStyle);
  // A new painter (and garden seed) only for a new style or file.
  const garden = useMemo(() => createGardenRenderer(floraStyle, filePath || 'untitled'), [floraStyle, filePath]);
  // The worker (and the engine it loads) starts with flower mode, while the map is still being laid out.
  useEffect(() => {
    if (flowers) warmGardenWorker();
  }, [flowers]);
  const writers = useRef(guardedWriters(appStore, appStore.getState().revision)).current;

  const values = useAppStore((s) => optionValues(s).join('\u0000'));
  // The record is made again only when one of its values changes.
  const options = useMemo(() => mindOptionsFrom(appStore.getState()), [values]);
  // The translate function is new on every render; the labels stay the same record while their texts do,
  // or every body change would redraw every node.
  const labelsRef = useRef(mindLabelsFrom(t));
  const fresh = mindLabelsFrom(t);
  if (!sameValue(labelsRef.current, fresh, 2)) labelsRef.current = fresh;
  const labels = labelsRef.current;
  const themeState = { editorTheme, editorThemeMode, editorThemePresets };
  const style = useMemo(() => mindThemeStyle(themeState), [editorTheme, editorThemeMode, editorThemePresets]);
  const dotColor = mindDotColor(themeState);
  const canvas = useRef<MindCanvasHandle>(null);
  useEffect(() => {
    setMindmapExporter(async (format) => (canvas.current ? canvas.current.exportImage(format) : null));
    return () => setMindmapExporter(null);
  }, []);

  return (
    <MindFlowView
      className="mindmap-host"
      style={style}
      markdown={markdown}
      onChange={writers.onChange}
      title={mindTitleFor(filePath)}
      direction={direction}
      onDirectionChange={setDocMindType}
      garden={flowers ? garden : undefined}
      onFlowersToggle={() => setDocMindFlora(!flowers)}
      showMobileBar={isMobile}
      foldedKeys={foldedKeys}
      onFoldedKeysChange={writers.onFoldedKeysChange}
      options={options}
      labels={labels}
      onOpenLink={openLinkQuietly}
      dotColor={dotColor}
      registerFlush={registerPendingFlush}
      ref={canvas}
    />
  );
}
