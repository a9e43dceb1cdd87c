import { describe, expect, it } from 'vitest';
import { appStore } from './appStore';
import { countNotifications, useFreshStore } from './testStore';

const { state, storage } = useFreshStore();

describe('settings setters', () => {
  it.each([
    ['setMindHGap', 40.4, 'mindHGap', 40, '40'],
    ['setMindHGap', 500, 'mindHGap', 60, '60'],
    ['setMaxHeadingLevel', 9, 'maxHeadingLevel', 6, '6'],
    ['setSplitRatio', 0.05, 'splitRatio', 0.2, '0.2'],
    ['setEditorLineHeight', 1.84, 'editorLineHeight', 1.8, '1.8'],
    ['setMindEdgeWidth', 2.3, 'mindEdgeWidth', 2.5, '2.5'],
    ['setBgEffectAmount', 11, 'bgEffectAmount', 4, '4'],
  ] as const)('%s(%s) stores and sets %s = %s', (action, value, field, expected, stored) => {
    (state()[action] as (v: number) => void)(value);
    expect(state()[field]).toBe(expected);
    expect(storage().getItem(`quillora.${field}`)).toBe(stored);
  });

  it.each([
    ['setStatusBar', false, 'statusBar', 'false'],
    ['setSyncHeadingFilename', true, 'syncHeadingFilename', 'true'],
  ] as const)('%s(%s) writes the switch', (action, on, field, stored) => {
    state()[action](on);
    expect(state()[field]).toBe(on);
    expect(storage().getItem(`quillora.${field}`)).toBe(stored);
  });

  it('toggles negate, store and set', () => {
    state().toggleFocusMode();
    expect(state().focusMode).toBe(true);
    expect(storage().getItem('quillora.focusMode')).toBe('true');
  });

  it.each([
    ['setWindowMode', 'tab', 'windowMode', 'tab'],
    ['setLineEnding', 'crlf', 'lineEnding', 'crlf'],
    ['setBgFloraStyle', 'nonsense', 'bgFloraStyle', 'tovrel'],
    ['setWindowMaterial', 'glass', 'windowMaterial', 'none'],
  ] as const)('%s(%s) stores %s as %s', (action, value, field, expected) => {
    (state()[action] as (v: string) => void)(value);
    expect(state()[field]).toBe(expected);
    expect(storage().getItem(`quillora.${field}`)).toBe(expected);
  });

  it('setThemeColor ignores anything but "#" and six hex digits', () => {
    const notified = countNotifications();
    state().setThemeColor('red');
    state().setThemeColor('#12345');
    expect(notified()).toBe(0);
    expect(storage().getItem('quillora.themeColor')).toBeNull();
    state().setThemeColor('#A1b2C3');
    expect(state().themeColor).toBe('#A1b2C3');
  });

  it('setBgEffect re-reads the effect parameters for the new effect', () => {
    state().setBgEffect('flora');
    expect(state()).toMatchObject({ bgEffect: 'flora', bgEffectAmount: 7, bgEffectSpeed: 45, bgEffectScale: 155, bgEffectOpacity: 40 });
    state().setBgEffectSpeed(150);
    state().setBgEffect('comet');
    expect(state()).toMatchObject({ bgEffect: 'none', bgEffectAmount: 4, bgEffectSpeed: 150, bgEffectScale: 100 });
  });

  it('a setter whose value is already current writes storage but notifies nobody', () => {
    const notified = countNotifications();
    state().setMindHGap(60);
    state().setStatusBar(true);
    expect(notified()).toBe(0);
    expect(storage().getItem('quillora.mindHGap')).toBe('60');
  });

  it('a refused write is thrown and leaves the field as it was', () => {
    storage().refuseWrites = true;
    expect(() => state().setMindVGap(30)).toThrow();
    expect(state().mindVGap).toBe(16);
  });
});

describe('reloadSettings', () => {
  it('takes what another window stored, and keeps documents and tabs', () => {
    state().setMarkdown('mine');
    storage().setItem('quillora.mindHGap', '90');
    storage().setItem('quillora.recentFiles', '["/x.md"]');
    storage().setItem('quillora.mindDirection', 'down');
    state().reloadSettings();
    expect(state()).toMatchObject({ mindHGap: 90, recentFiles: ['/x.md'], mindDirection: 'down', markdown: 'mine' });
  });

  it('notifies nobody when storage holds what the store has', () => {
    const notified = countNotifications();
    appStore.getState().reloadSettings();
    expect(notified()).toBe(0);
  });
});
