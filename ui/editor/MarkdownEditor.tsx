import { useEffect, useRef, type CSSProperties } from 'react';
import { closeBrackets } from '@codemirror/autocomplete';
import { history } from '@codemirror/commands';
import { EditorState, Prec, Text, type Extension } from '@codemirror/state';
import { EditorView, drawSelection, keymap } from '@codemirror/view';
import { LARGE_TEXT_CHARS, nextTask } from '../app/pageTurn';
import { registerPendingFlush } from '../app/pendingFlush';
import { appStore, useAppStore } from '../app/store';
import { isMobile } from '../app/platform';
import { viewTranslate } from '../i18n';
import { findThemePreset, themeTokensFor, tokensToCssVars } from '../themes';
import { setActiveEditorView } from './activeView';
import { anchorExtension } from './anchors';
import { DocBanner } from './DocBanner';
import { docsModeEffect } from './docsMode';
import { documentPathEffect } from './documentPath';
import { DocsToolbar } from './DocsToolbar';
import { EditorContextMenu } from './EditorContextMenu';
import { editorKeymap } from './editorKeymap';
import { closingFenceIndent } from './fenceClose';
import { findHighlightExtension } from './findHighlight';
import { FindPanel } from './FindPanel';
import { focusModeEffect, focusModeExtension } from './focusMode';
import { foldingExtension } from './folding';
import { FoldSync } from './foldSync';
import { zoomedFontSize } from './fontZoom';
import { footnoteExtension } from './footnotes';
import { editorKeyBindings } from './keyBindings';
import { LinkDialog } from './LinkDialog';
import { linkDraftRangeField } from './linkDraft';
import { listIndentKeymap, listItemTripleClick } from './listIndent';
import { livePreviewExtension } from './livePreview';
import { markdownSyntax } from './markdownSyntax';
import { parseAhead } from './parseAhead';
import { MobileMarkdownToolbar } from './MobileMarkdownToolbar';
import { StatusBar } from './StatusBar';
import { StickerLayer } from '../effects/stickers/StickerLayer';
import { htmlPasteHandler, imagePasteHandler } from './paste';
import { PropertiesPanel } from './PropertiesPanel';
import { StoreSync } from './storeSync';
import { tabIndentKeymap } from './tabIndent';
import { typewriterEffect, typewriterExtension } from './typewriter';
import { floraBandExtension } from '../effects/floraBandLayer';
import './editor.css';
import './editorBars.css';

/**
 * The editor's extensions, in the order the host composes them;
 * `onDocChange` hears of every view update, `onFoldChange` of the folded
 * node keys after every fold or unfold.
 */
export function editorExtensions(
  onDocChange: (docChanged: boolean) => void,
  onFoldChange: (keys: Set<string>) => void,
): Extension[] {
  return [
    history(),
    drawSelection(),
    listItemTripleClick,
    closeBrackets(),
    Prec.high([listIndentKeymap, tabIndentKeymap, editorKeymap, imagePasteHandler, htmlPasteHandler]),
    keymap.of([...editorKeyBindings]),
    markdownSyntax(),
    parseAhead,
    closingFenceIndent,
    livePreviewExtension,
    footnoteExtension,
    anchorExtension,
    foldingExtension(onFoldChange),
    focusModeExtension,
    typewriterExtension,
    findHighlightExtension,
    linkDraftRangeField,
    floraBandExtension,
    EditorView.lineWrapping,
    EditorView.contentAttributes.of({ spellcheck: 'false' }),
    EditorView.updateListener.of((update) => onDocChange(update.docChanged)),
  ];
}

/** The body's line breaks, as the editor's state splits a text into lines. */
const LINE_BREAK = /\r\n?|\n/;

/**
 * Builds the view of the document the store shows, with `doc` as its text,
 * inside `parent`, and keeps it in step with the store; gives the function
 * that closes it again.
 */
function buildView(parent: HTMLElement, doc: string | Text): () => void {
  const start = appStore.getState();
  const buildRevision = start.revision;
  let sync: StoreSync | null = null;
  let folds: FoldSync | null = null;
  const view = new EditorView({
    parent,
    state: EditorState.create({
      doc,
      extensions: editorExtensions(
        (docChanged) => sync?.noteUpdate(docChanged),
        (keys) => folds?.report(keys),
      ),
    }),
  });
  sync = new StoreSync(view, appStore, () => folds?.applyStored());
  folds = new FoldSync(view, appStore, () => sync?.flush());
  folds.applyStored();
  setActiveEditorView(view);
  const unregisterFlush = registerPendingFlush(() => sync?.flush());

  let last = { focus: start.focusMode, typewriter: start.typewriterMode, docs: start.docsMode, path: start.filePath };
  view.dispatch({ effects: focusModeEffect.of(last.focus) });
  view.dispatch({ effects: typewriterEffect.of(last.typewriter) });
  view.dispatch({ effects: docsModeEffect.of(last.docs) });
  const unsubscribeModes = appStore.subscribe((state) => {
    const now = { focus: state.focusMode, typewriter: state.typewriterMode, docs: state.docsMode, path: state.filePath };
    const before = last;
    last = now;
    if (now.focus !== before.focus) view.dispatch({ effects: focusModeEffect.of(now.focus) });
    if (now.typewriter !== before.typewriter) view.dispatch({ effects: typewriterEffect.of(now.typewriter) });
    if (now.docs !== before.docs) view.dispatch({ effects: docsModeEffect.of(now.docs) });
    if (now.path !== before.path) view.dispatch({ effects: documentPathEffect.of(now.path) });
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
    unsubscribeModes();
    folds.dispose();
    parent.removeEventListener('wheel', onWheel);
    setActiveEditorView(null);
    const now = appStore.getState();
    if (now.revision === buildRevision) {
      now.setMarkdown(view.state.doc.toString());
      folds.writeToStore();
    }
    view.destroy();
  };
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
  const docsMode = useAppStore((s) => s.docsMode);
  const t = viewTranslate();

  useEffect(() => {
    const parent = host.current;
    if (!parent) return;
    const body = appStore.getState().markdown;
    if (body.length < LARGE_TEXT_CHARS) return buildView(parent, body);
    // A large body is split into lines in a task of its own, and the view built in the next.
    let live = true;
    let close: (() => void) | null = null;
    void nextTask()
      .then(() => {
        const lines = live ? Text.of(body.split(LINE_BREAK)) : null;
        return nextTask().then(() => lines);
      })
      .then((lines) => {
        if (!live || !lines) return;
        const now = appStore.getState().markdown;
        close = buildView(parent, now === body ? lines : now);
      });
    return () => {
      live = false;
      close?.();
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
      {docsMode && <DocsToolbar />}
      <FindPanel />
      <DocBanner />
      <PropertiesPanel />
      <div ref={host} className={typewriterMode ? 'editor-host typewriter' : 'editor-host'} />
      <StickerLayer />
      <EditorContextMenu />
      <LinkDialog />
      <StatusBar />
      {isMobile && <MobileMarkdownToolbar t={t} />}
    </div>
  );
}
