import { useEffect, useLayoutEffect, useRef, useState } from 'react';
import { appStore, useAppStore } from '../app/store';
import { viewTranslate } from '../i18n';
import { frontmatterKeepsWhole, propertyCount } from './properties';
import './properties.css';

/** The highest the text area grows before it scrolls. */
const maxTextHeight = 400;

/**
 * Hands an edited Properties text to the store: as the frontmatter when the
 * saved file would keep it whole; otherwise held, the document marked
 * changed, and false.
 */
export function propertiesEdit(text: string): boolean {
  const store = appStore.getState();
  if (!frontmatterKeepsWhole(text)) {
    store.holdFrontmatter(text);
    return false;
  }
  store.setFrontmatter(text);
  return true;
}

/** The document's frontmatter as plain text above the editor, collapsible, with a count of its properties. */
export function PropertiesPanel() {
  const t = viewTranslate();
  const stored = useAppStore((s) => s.frontmatter);
  const held = useAppStore((s) => s.heldFrontmatter);
  const collapsed = useAppStore((s) => s.frontmatterCollapsed);
  const [text, setText] = useState(held ?? stored ?? '');
  const area = useRef<HTMLTextAreaElement>(null);
  const refused = held !== null;

  // A change from elsewhere replaces the text, unless it only differs at its ends.
  const typed = useRef(text);
  typed.current = text;
  useEffect(() => {
    const source = held ?? stored ?? '';
    if (source.trim() === typed.current.trim()) return;
    setText(source);
  }, [stored, held]);

  useLayoutEffect(() => {
    const element = area.current;
    if (!element) return;
    element.style.height = 'auto';
    element.style.height = `${Math.min(element.scrollHeight, maxTextHeight)}px`;
  }, [text, collapsed]);

  const count = collapsed ? propertyCount(text) : 0;
  return (
    <div className={collapsed ? 'fm-panel collapsed' : 'fm-panel'}>
      <button
        type="button"
        className="fm-header"
        title={t('frontmatter.toggle')}
        aria-expanded={!collapsed}
        onClick={() => appStore.getState().setFrontmatterCollapsed(!collapsed)}
      >
        <span className="fm-chevron">▸</span>
        <span className="fm-title">{t('frontmatter.title')}</span>
        {count > 0 && <span className="fm-count">{count}</span>}
      </button>
      {!collapsed && (
        <textarea
          ref={area}
          className={refused ? 'fm-textarea fm-invalid' : 'fm-textarea'}
          aria-invalid={refused}
          aria-describedby={refused ? 'fm-refusal' : undefined}
          spellCheck={false}
          placeholder={t('frontmatter.placeholder')}
          value={text}
          onChange={(event) => {
            setText(event.target.value);
            propertiesEdit(event.target.value);
          }}
        />
      )}
      {!collapsed && refused && (
        <p id="fm-refusal" className="fm-refusal" role="alert">
          {t('frontmatter.fenceLine')}
        </p>
      )}
    </div>
  );
}
