import type { EditorView } from '@codemirror/view';
import { useEffect, useLayoutEffect, useRef, useState, type KeyboardEvent } from 'react';
import { PressedTitleButton } from '../app/PressedTitleButton';
import { viewTranslate } from '../i18n';
import { getActiveEditorView, onActiveEditorViewChange } from './activeView';
import {
  applyFindOptions,
  clearFindQuery,
  countMatches,
  findNextMatch,
  findPreviousMatch,
  isInvalidRegexp,
  replaceAllMatches,
  replaceCurrentMatch,
  type FindOptions,
  type MatchCount,
} from './findOperations';
import { findOptionsOf, findStore, useFindStore, type FindSwitch } from './findStore';
import { countLabel, selectionQuery } from './findPanelText';
import './findPanel.css';

const optionsDiffer = (a: FindOptions, b: FindOptions): boolean =>
  a.query !== b.query || a.replace !== b.replace || a.caseSensitive !== b.caseSensitive || a.regexp !== b.regexp || a.wholeWord !== b.wholeWord;

const SWITCHES: readonly { name: FindSwitch; icon: string; label: string }[] = [
  { name: 'caseSensitive', icon: 'Aa', label: 'find.caseSensitive' },
  { name: 'wholeWord', icon: 'ab', label: 'find.wholeWord' },
  { name: 'regexp', icon: '.*', label: 'find.regex' },
];

/** The find and replace panel over the editor's top right corner, shown while the find store is open. */
export function FindPanel() {
  const t = viewTranslate();
  const open = useFindStore((s) => s.open);
  const mode = useFindStore((s) => s.mode);
  const focusNonce = useFindStore((s) => s.focusNonce);
  const query = useFindStore((s) => s.query);
  const replace = useFindStore((s) => s.replace);
  const caseSensitive = useFindStore((s) => s.caseSensitive);
  const regexp = useFindStore((s) => s.regexp);
  const wholeWord = useFindStore((s) => s.wholeWord);
  const [count, setCount] = useState<MatchCount>({ total: 0, current: 0 });
  const findField = useRef<HTMLInputElement>(null);

  const options = (): FindOptions => findOptionsOf(findStore.getState());

  // Closed: no marks stay in the text.
  useEffect(() => {
    if (!open) clearFindQuery();
  }, [open]);

  // Every opening takes a short one-line selection as the query and focuses
  // the field, before the panel is painted: no key typed after the shortcut
  // reaches the text.
  useLayoutEffect(() => {
    if (!open) return;
    const view = getActiveEditorView();
    if (view) {
      const { from, to } = view.state.selection.main;
      const taken = selectionQuery(view.state.sliceDoc(from, to));
      if (taken !== null) findStore.getState().setQuery(taken);
    }
    findField.current?.focus();
    findField.current?.select();
    // Only a new opening takes the selection again.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [open, focusNonce]);

  // While open, every change of the options goes into the view at once (inside the
  // event that made it, so the marks and the count are drawn together), and so do
  // the options into a view that registers meanwhile.
  useEffect(() => {
    if (!open) return;
    const sync = (view?: EditorView | null): void => {
      applyFindOptions(options(), view);
      setCount(countMatches(options(), view));
    };
    sync();
    const stopStore = findStore.subscribe((now, before) => {
      if (optionsDiffer(now, before)) sync();
    });
    const stopView = onActiveEditorViewChange((view) => {
      if (view) sync(view);
    });
    return () => {
      stopStore();
      stopView();
    };
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [open]);

  if (!open) return null;
  const store = findStore.getState();
  const act = (operation: (options: FindOptions) => boolean): void => {
    operation(options());
    setCount(countMatches(options()));
  };
  const close = (): void => {
    store.close();
    getActiveEditorView()?.focus();
  };
  const onFindKey = (event: KeyboardEvent<HTMLInputElement>): void => {
    if (event.key === 'Enter') {
      event.preventDefault();
      act(event.shiftKey ? findPreviousMatch : findNextMatch);
    } else if (event.key === 'Escape') {
      event.preventDefault();
      close();
    }
  };
  const onReplaceKey = (event: KeyboardEvent<HTMLInputElement>): void => {
    if (event.key === 'Enter') {
      event.preventDefault();
      act(replaceCurrentMatch);
    } else if (event.key === 'Escape') {
      event.preventDefault();
      close();
    }
  };
  const invalid = isInvalidRegexp({ query, replace, caseSensitive, regexp, wholeWord });
  const pressed = { caseSensitive, wholeWord, regexp };
  const replacing = mode === 'replace';

  return (
    <div className="find-panel" role="dialog" aria-label={t('edit.find')} onMouseDown={(event) => event.stopPropagation()}>
      <div className="find-row">
        <button
          type="button"
          className="find-btn find-mode"
          title={t(replacing ? 'find.hideReplace' : 'find.showReplace')}
          aria-label={t(replacing ? 'find.hideReplace' : 'find.showReplace')}
          aria-expanded={replacing}
          onClick={() => store.setMode(replacing ? 'find' : 'replace')}
        >
          {replacing ? '▾' : '▸'}
        </button>
        <div className={invalid ? 'find-field invalid' : 'find-field'}>
          <input
            ref={findField}
            className="find-input"
            placeholder={t('find.find')}
            aria-label={t('find.find')}
            spellCheck={false}
            value={query}
            onChange={(event) => store.setQuery(event.target.value)}
            onKeyDown={onFindKey}
          />
          {SWITCHES.map((item) => (
            <button
              key={item.name}
              type="button"
              className={`find-switch find-switch-${item.name}`}
              title={t(item.label)}
              aria-label={t(item.label)}
              aria-pressed={pressed[item.name]}
              onClick={() => store.toggle(item.name)}
            >
              {item.icon}
            </button>
          ))}
        </div>
        <span className="find-count" aria-live="polite">
          {countLabel(query, count, t('find.noResults'))}
        </span>
        <button type="button" className="find-btn" title={t('find.prev')} aria-label={t('find.prev')} onClick={() => act(findPreviousMatch)}>
          ‹
        </button>
        <button type="button" className="find-btn" title={t('find.next')} aria-label={t('find.next')} onClick={() => act(findNextMatch)}>
          ›
        </button>
        <PressedTitleButton className="find-btn" title={t('find.close')} aria-label={t('find.close')} onClick={close}>
          ×
        </PressedTitleButton>
      </div>
      {replacing && (
        <div className="find-row find-replace-row">
          <input
            className="find-input find-replace-input"
            placeholder={t('find.replace')}
            aria-label={t('find.replace')}
            spellCheck={false}
            value={replace}
            onChange={(event) => store.setReplace(event.target.value)}
            onKeyDown={onReplaceKey}
          />
          <button type="button" className="find-text-btn" onClick={() => act(replaceCurrentMatch)}>
            {t('find.replaceOne')}
          </button>
          <button type="button" className="find-text-btn" onClick={() => act(replaceAllMatches)}>
            {t('find.replaceAll')}
          </button>
        </div>
      )}
    </div>
  );
}
