import { describe, expect, it, vi } from 'vitest';
import { translate } from '../../i18n';
import { conversions } from '../../conversion';
import { useFreshStore } from '../store/testStore';
import { buildMenus } from './buildMenus';
import type { MenuItem } from './types';

vi.mock('../../conversion', async (original) => {
  const real = await original<typeof import('../../conversion')>();
  return {
    ...real,
    conversions: { importFromDocument: vi.fn(async () => {}), importFromPdf: vi.fn(async () => {}), exportDocument: vi.fn(async () => {}) },
  };
});

const { state } = useFreshStore(() => ({ startWithExample: 'false' }));

function entry(id: string): MenuItem {
  const flatten = (items: readonly MenuItem[]): MenuItem[] => items.flatMap((item) => [item, ...flatten(item.items ?? [])]);
  const all = flatten(buildMenus(state(), { isMac: false, isMobile: false }, translate).flatMap((menu) => menu.items));
  return all.find((item) => item.id === id)!;
}

describe('File › Import and Export run the conversions', () => {
  it.each([
    ['import.doc', 'From Word/Document (DOCX)…', () => vi.mocked(conversions.importFromDocument).mock.calls, [[]]],
    ['import.pdf', 'From PDF…', () => vi.mocked(conversions.importFromPdf).mock.calls, [[]]],
    ['export.docx', 'Export as Word (DOCX)', () => vi.mocked(conversions.exportDocument).mock.calls, [['docx']]],
    ['export.html', 'Export as HTML', () => vi.mocked(conversions.exportDocument).mock.calls, [['html']]],
    ['export.pdf', 'Export as PDF', () => vi.mocked(conversions.exportDocument).mock.calls, [['pdf']]],
  ])('%s ("%s") is enabled in every view and starts its flow', (id, label, calls, expected) => {
    vi.clearAllMocks();
    for (const show of [() => state().setMode('editor'), () => state().setMode('mindmap')]) {
      show();
      expect(entry(id)).toMatchObject({ label, disabled: false });
    }
    entry(id).onClick?.();
    expect(calls()).toEqual(expected);
  });
});
