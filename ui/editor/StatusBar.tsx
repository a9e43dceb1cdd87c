import { useEffect, useMemo, useState } from 'react';
import { LARGE_TEXT_CHARS, nextTask } from '../app/pageTurn';
import { useAppStore } from '../app/store';
import { viewTranslate } from '../i18n';
import { computeDocStats, type DocStats } from './docStats';

/** A count with the system locale's thousands separators. */
export function formatCount(count: number, locale?: string): string {
  return count.toLocaleString(locale);
}

/**
 * The counts of `markdown` while `wanted`: at once for an ordinary text; for
 * a large one in a task of its own after the text shows (the counts before
 * stay on show until then).
 */
function useDocStats(markdown: string, wanted: boolean): DocStats | null {
  const large = markdown.length >= LARGE_TEXT_CHARS;
  const now = useMemo(() => (wanted && !large ? computeDocStats(markdown) : null), [wanted, large, markdown]);
  const [late, setLate] = useState<DocStats | null>(null);
  useEffect(() => {
    if (!wanted || !large) return;
    let live = true;
    void nextTask().then(() => {
      if (live) setLate(computeDocStats(markdown));
    });
    return () => {
      live = false;
    };
  }, [wanted, large, markdown]);
  if (!wanted) return null;
  return now ?? late;
}

/** The counts of the document under the editor, each shown while its switch is on. */
export function StatusBar() {
  const t = viewTranslate();
  const markdown = useAppStore((s) => s.markdown);
  const shown = useAppStore((s) => s.statusBar);
  const chars = useAppStore((s) => s.statusBarChars);
  const words = useAppStore((s) => s.statusBarWords);
  const readTime = useAppStore((s) => s.statusBarReadTime);
  const tasks = useAppStore((s) => s.statusBarTasks);
  // Counting a long document takes a while: only while the bar shows counts.
  const stats = useDocStats(markdown, shown && (chars || words || readTime || tasks));
  if (!stats) return null;
  return (
    <div className="status-bar">
      {chars && <span className="status-item">{t('status.chars', { count: formatCount(stats.chars) })}</span>}
      {words && <span className="status-item">{t('status.words', { count: formatCount(stats.words) })}</span>}
      {readTime && <span className="status-item">{t('status.readTime', { minutes: stats.readMinutes })}</span>}
      {tasks && stats.tasksTotal > 0 && (
        <span className="status-item">{t('status.tasks', { done: stats.tasksDone, total: stats.tasksTotal })}</span>
      )}
    </div>
  );
}
