import { useEffect, useRef, useState, type ReactNode } from 'react';
import { appStore, useAppStore } from '../app/store';
import { viewTranslate, type Translate } from '../i18n';
import { getActiveEditorView } from './activeView';
import { fontSizeForZoom, zoomPercent, ZOOM_STEPS } from './docsZoom';
import { editorRedo, editorUndo, setHeadingLevel, setLinePrefix, toggleWrap } from './editorCommands';
import { currentHeadingLevel } from './headingLevel';
import { insertImage, insertLink } from './linkCommands';
import { indentListItems, outdentListItems } from './listIndent';

const LEVELS = [0, 1, 2, 3, 4, 5, 6];
const levelName = (t: Translate, level: number): string => t(level === 0 ? 'para.body' : `para.h${level}`);

function onActiveView(command: (view: NonNullable<ReturnType<typeof getActiveEditorView>>) => unknown): () => void {
  return () => {
    const view = getActiveEditorView();
    if (view) command(view);
  };
}

/** A toolbar button: keeps the editor's focus and selection on press, runs its action on click. */
function Tool(props: { icon: ReactNode; label: string; className?: string; onClick: () => void }) {
  return (
    <button
      type="button"
      className={props.className ? `docs-tool ${props.className}` : 'docs-tool'}
      title={props.label}
      aria-label={props.label}
      onMouseDown={(event) => event.preventDefault()}
      onClick={props.onClick}
    >
      {props.icon}
    </button>
  );
}

const Sep = () => <span className="docs-toolbar-sep" role="separator" />;

/** The word-processor style toolbar shown in docs mode. */
export function DocsToolbar() {
  const t = viewTranslate();
  const fontSize = useAppStore((s) => s.editorFontSize);
  const [stylesOpen, setStylesOpen] = useState(false);
  const [zoomOpen, setZoomOpen] = useState(false);
  const [level, setLevel] = useState(0);
  const styles = useRef<HTMLDivElement>(null);
  const zoom = useRef<HTMLDivElement>(null);
  const anyOpen = stylesOpen || zoomOpen;

  useEffect(() => {
    if (!anyOpen) return;
    const closeBoth = (): void => {
      setStylesOpen(false);
      setZoomOpen(false);
    };
    const onDown = (event: MouseEvent): void => {
      const target = event.target as Node;
      if (!styles.current?.contains(target) && !zoom.current?.contains(target)) closeBoth();
    };
    const onKey = (event: KeyboardEvent): void => {
      if (event.key === 'Escape') closeBoth();
    };
    document.addEventListener('mousedown', onDown, true);
    document.addEventListener('keydown', onKey, true);
    return () => {
      document.removeEventListener('mousedown', onDown, true);
      document.removeEventListener('keydown', onKey, true);
    };
  }, [anyOpen]);

  const toggleStyles = (): void => {
    if (!stylesOpen) setLevel(currentHeadingLevel());
    setStylesOpen(!stylesOpen);
  };
  const chooseLevel = (chosen: number): void => {
    setHeadingLevel(chosen);
    setLevel(chosen);
    setStylesOpen(false);
  };
  const shownZoom = zoomPercent(fontSize);
  const chooseZoom = (step: number): void => {
    appStore.getState().setEditorFontSize(fontSizeForZoom(step));
    setZoomOpen(false);
  };

  return (
    <div className="docs-toolbar" role="toolbar" aria-label={t('view.docs')}>
      <Tool icon="↶" label={t('edit.undo')} onClick={() => editorUndo()} />
      <Tool icon="↷" label={t('edit.redo')} onClick={() => editorRedo()} />
      <Sep />
      <div className="docs-menu-anchor" ref={styles}>
        <button
          type="button"
          className={stylesOpen ? 'docs-tool docs-styles-btn open' : 'docs-tool docs-styles-btn'}
          title={t('docs.styles')}
          aria-label={t('docs.styles')}
          aria-haspopup="menu"
          aria-expanded={stylesOpen}
          onMouseDown={(event) => event.preventDefault()}
          onClick={toggleStyles}
        >
          <span className="docs-styles-name">{levelName(t, level)}</span> <span className="docs-caret">▾</span>
        </button>
        {stylesOpen && (
          <div className="docs-styles-menu" role="menu">
            {LEVELS.map((entry) => (
              <button
                key={entry}
                type="button"
                role="menuitemradio"
                aria-checked={entry === level}
                className={`docs-styles-item docs-styles-item-h${entry}`}
                onMouseDown={(event) => event.preventDefault()}
                onClick={() => chooseLevel(entry)}
              >
                <span className="docs-styles-check">{entry === level ? '✓' : ''}</span>
                <span className="docs-styles-label">{levelName(t, entry)}</span>
              </button>
            ))}
          </div>
        )}
      </div>
      <Sep />
      <Tool icon={<b>B</b>} label={t('format.bold')} onClick={() => toggleWrap('**')} />
      <Tool icon={<i>I</i>} label={t('format.italic')} onClick={() => toggleWrap('*')} />
      <Tool icon={<s>S</s>} label={t('format.strike')} onClick={() => toggleWrap('~~')} />
      <Tool icon={<span className="docs-highlight-icon">가</span>} label={t('format.highlight')} onClick={() => toggleWrap('==')} />
      <Tool icon={<code>{'<>'}</code>} label={t('format.code')} onClick={() => toggleWrap('`')} />
      <Sep />
      <Tool icon="🔗" label={t('format.link')} onClick={() => void insertLink()} />
      <Tool icon="🖼" label={t('format.image')} onClick={() => void insertImage()} />
      <Sep />
      <Tool icon="☑" label={t('para.task')} onClick={() => setLinePrefix('task')} />
      <Tool icon="•" label={t('para.bullet')} onClick={() => setLinePrefix('bullet')} />
      <Tool icon="1." label={t('para.ordered')} onClick={() => setLinePrefix('ordered')} />
      <Sep />
      <Tool icon="⇤" label={t('docs.outdent')} onClick={onActiveView(outdentListItems)} />
      <Tool icon="⇥" label={t('docs.indent')} onClick={onActiveView(indentListItems)} />
      <div className="docs-menu-anchor docs-zoom" ref={zoom}>
        <button
          type="button"
          className={zoomOpen ? 'docs-tool docs-zoom-btn open' : 'docs-tool docs-zoom-btn'}
          title={t('docs.zoom')}
          aria-label={t('docs.zoom')}
          aria-haspopup="menu"
          aria-expanded={zoomOpen}
          onMouseDown={(event) => event.preventDefault()}
          onClick={() => setZoomOpen(!zoomOpen)}
        >
          {shownZoom}% <span className="docs-caret">▾</span>
        </button>
        {zoomOpen && (
          <div className="docs-styles-menu docs-zoom-menu" role="menu">
            {ZOOM_STEPS.map((step) => (
              <button
                key={step}
                type="button"
                role="menuitemradio"
                aria-checked={step === shownZoom}
                className="docs-styles-item"
                onMouseDown={(event) => event.preventDefault()}
                onClick={() => chooseZoom(step)}
              >
                <span className="docs-styles-check">{step === shownZoom ? '✓' : ''}</span>
                <span className="docs-styles-label">{step}%</span>
              </button>
            ))}
          </div>
        )}
      </div>
    </div>
  );
}
