import { useEffect, useRef, type CSSProperties } from 'react';
import { closeBrackets } from '@codemirror/autocomplete';
import { history } from '@codemirror/commands';
import { EditorState, type Extension } from '@codemirror/state';
import { EditorView, drawSelection, keymap } from '@codemirror/view';
import { registerPendingFlush } from '../app/pendingFlush';
import { appStore, useAppStore } from '../app/store';
import { findThemePreset, themeTokensFor, tokensToCssVars } from '../themes';
import { setActiveEditorView } from './activeView';
import { anchorExtension } from './anchors';
import { docsModeEffect } from './docsMode';
import { zoomedFontSize } from './fontZoom';
import { footnoteExtension } from './footnotes';
import { editorKeyBindings } from './keyBindings';
import { LinkDialog } from './LinkDialog';
import { linkDraftRangeField } from './linkDraft';
import { livePreviewExtension } from './livePreview';
import { markdownSyntax } from './markdownSyntax';
import { StoreSync } from './storeSync';
import './editor.css';

/** The editor's extensions, in the order the host composes them; `onDocChange` hears of every view update. */
export function editorExtensions(onDocChange: (docChanged: boolean) => void): Extension[] {
  return [
    history(),
    drawSelection(),
    closeBrackets(),
    keymap.of([...editorKeyBindings]),
    markdownSyntax(),
    livePreviewExtension,
    footnoteExtension,
    anchorExtension,
    linkDraftRangeField,
    EditorView.lineWrapping,
    EditorView.contentAttributes.of({ spellcheck: 'false' }),
    EditorView.updateListener.of((update) => onDocChange(update.docChanged)),
  ];
}

/**
 * The Markdown editor of the window: one view kept in step with the store's
 * document body in both directions. Mounted anew for every document
 * revision, so each document gets a fresh view and undo history.
 */
export function MarkdownEditor() {
  const host = useRef<HTMLDivElement>(null);
  const typewriterMode = useAppStore((s) => s.typewriterMode);
  const editorTheme = useAppStore((s) => s.editorTheme);
  const editorThemeMode = useAppStore((s) => s.editorThemeMode);
  const presets = useAppStore((s) => s.editorThemePresets);
  const fontSize = useAppStore((s) => s.editorFontSize);
  const lineHeight = useAppStore((s) => s.editorLineHeight);

  useEffect(() => {
    const parent = host.current;
    if (!parent) return;
    const start = appStore.getState();
    const buildRevision = start.revision;
    let sync: StoreSync | null = null;
    const view = new EditorView({
      parent,
      state: EditorState.create({
        doc: start.markdown,
        extensions: editorExtensions((docChanged) => sync?.noteUpdate(docChanged)),
      }),
    });
    sync = new StoreSync(view, appStore);
    setActiveEditorView(view);
    const unregisterFlush = registerPendingFlush(() => sync.flush());

    let lastDocsMode = start.docsMode;
    view.dispatch({ effects: docsModeEffect.of(lastDocsMode) });
    const unsubscribeDocsMode = appStore.subscribe((state) => {
      if (state.docsMode === lastDocsMode) return;
      lastDocsMode = state.docsMode;
      view.dispatch({ effects: docsModeEffect.of(lastDocsMode) });
    });

    const onWheel = (event: WheelEvent): void => {
      if (!event.ctrlKey && !event.metaKey) return;
      event.preventDefault();
      const state = appStore.getState();
      state.setEditorFontSize(zoomedFontSize(state.editorFontSize, event.deltaY));
    };
    parent.addEventListener('wheel', onWheel, { passive: false });
    view.focus();

    return () => {
      sync.dispose();
      unregisterFlush();
      unsubscribeDocsMode();
      parent.removeEventListener('wheel', onWheel);
      setActiveEditorView(null);
      const now = appStore.getState();
      if (now.revision === buildRevision) now.setMarkdown(view.state.doc.toString());
      view.destroy();
    };
  }, []);

  const preset = findThemePreset(presets, editorTheme);
  const style = {
    '--editor-font-size': `${fontSize}px`,
    '--editor-line-height': String(lineHeight),
    ...tokensToCssVars(themeTokensFor(preset, editorThemeMode)),
  } as CSSProperties;

  return (
    <div className="editor-wrap" data-editor-theme={editorTheme} style={style}>
      <div ref={host} className={typewriterMode ? 'editor-host typewriter' : 'editor-host'} />
      <LinkDialog />
    </div>
  );
}
