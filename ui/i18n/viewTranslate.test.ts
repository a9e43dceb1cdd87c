import { describe, expect, it, vi } from 'vitest';
import { useMemoryStorage } from '../app/settings/testStorage';

useMemoryStorage();

// Each test gets fresh modules, so a connected hook does not outlive its test.
async function load() {
  vi.resetModules();
  const runtime = await import('./runtime');
  const view = await import('./viewTranslate');
  runtime.startLocalization('en-US');
  return { ...runtime, ...view };
}

describe('viewTranslate', () => {
  it('follows the current language until the store connects its hook', async () => {
    const { viewTranslate, applyLanguage } = await load();
    applyLanguage('ko');
    expect(viewTranslate()('settings.language.remove')).toBe('삭제');
  });

  it('translates in the language the connected hook reads, calling the hook on every render', async () => {
    const { viewTranslate, connectViewTranslate, currentLanguage } = await load();
    const hook = vi.fn(() => ({ language: 'zh', customLocales: [] }));
    connectViewTranslate(hook);
    const t = viewTranslate();
    expect(t('about.oss.count', { n: 4 })).toBe('4 个软件包');
    expect(t('stk.full', { max: 60 })).toBe('The library is full (60). Remove some stickers first.');
    expect(currentLanguage()).toBe('en');
    viewTranslate();
    expect(hook).toHaveBeenCalledTimes(2);
  });
});
