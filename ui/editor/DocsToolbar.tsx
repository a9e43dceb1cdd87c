import { useEffect, useRef, useState, type ReactNode, type RefObject } from 'react';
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

/**
 * A toolbar button showing the current choice, and its menu of choices with
 * the current one ticked; its kind names its classes.
 */
function ToolMenu<T extends number>(props: {
  anchor: RefObject<HTMLDivElement | null>;
  kind: 'styles' | 'zoom';
  label: string;
  shown: ReactNode;
  open: boolean;
  onToggle: () => void;
  choices: readonly T[];
  current: T;
  itemClass: (choice: T) => string;
  itemLabel: (choice: T) => ReactNode;
  onChoose: (choice: T) => void;
}) {
  const zoom = props.kind === 'zoom';
  const button = `docs-tool docs-${props.kind}-btn`;
  return (
    <div className={zoom ? 'docs-menu-anchor docs-zoom' : 'docs-menu-anchor'} ref={props.anchor}>
      <button
        type="button"
        className={props.open ? `${button} open` : button}
        title={props.label}
        aria-label={props.label}
        aria-haspopup="menu"
        aria-expanded={props.open}
        onMouseDown={(event) => event.preventDefault()}
        onClick={props.onToggle}
      >
        {props.shown} <span className="docs-caret">▾</span>
      </button>
      {props.open && (
        <div className={zoom ? 'docs-styles-menu docs-zoom-menu' : 'docs-styles-menu'} role="menu">
          {props.choices.map((choice) => (
            <button
              key={choice}
              type="button"
              role="menuitemradio"
              aria-checked={choice === props.current}
              className={props.itemClass(choice)}
              onMouseDown={(event) => event.preventDefault()}
              onClick={() => props.onChoose(choice)}
            >
              <span className="docs-styles-check">{choice === props.current ? '✓' : ''}</span>
              <span className="docs-styles-label">{props.itemLabel(choice)}</span>
            </button>
          ))}
        </div>
      )}
    </div>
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
      <ToolMenu
        anchor={styles}
        kind="styles"
        label={t('docs.styles')}
        shown={<span className="docs-styles-name">{levelName(t, level)}</span>}
        open={stylesOpen}
        onToggle={toggleStyles}
        choices={LEVELS}
        current={level}
        itemClass={(entry) => `docs-styles-item docs-styles-item-h${entry}`}
        itemLabel={(entry) => levelName(t, entry)}
        onChoose={chooseLevel}
      />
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
      <ToolMenu
        anchor={zoom}
        kind="zoom"
        label={t('docs.zoom')}
        shown={`${shownZoom}%`}
        open={zoomOpen}
        onToggle={() => setZoomOpen(!zoomOpen)}
        choices={ZOOM_STEPS}
        current={shownZoom}
        itemClass={() => 'docs-styles-item'}
        itemLabel={(step) => `${step}%`}
        onChoose={chooseZoom}
      />
    </div>
  );
}
