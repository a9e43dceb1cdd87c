import { afterEach, describe, expect, it, vi } from 'vitest';
import { useFreshStore } from '../app/store/testStore';
import { browseForLinkTarget, linkDialogStore, openLinkDialog, openLinkDialogAt } from './linkDialogStore';
import { linkDraftRangeField } from './linkDraft';
import { stateWith, viewOf } from './testState';

const dialog = vi.hoisted(() => ({ open: vi.fn() }));
vi.mock('../host/dialog', () => dialog);

describe('opening the link dialog', () => {
  afterEach(() => linkDialogStore.getState().close());

  it('does nothing without a view', () => {
    expect(openLinkDialog('link', null, 'https://x.org')).toBe(false);
    expect(linkDialogStore.getState().draft).toBeNull();
  });

  it('opens at a position only over a link or image, and follows its range from then on', () => {
    const view = viewOf(stateWith('text [a](b)', [0], [linkDraftRangeField]));
    expect(openLinkDialogAt(view, 2)).toBe(false);
    expect(linkDialogStore.getState().draft).toBeNull();
    const nonce = linkDialogStore.getState().nonce;
    expect(openLinkDialogAt(view, 7)).toBe(true);
    expect(linkDialogStore.getState()).toMatchObject({ nonce: nonce + 1, draft: { kind: 'link', from: 5, to: 11, editing: true } });
    expect(view.state.field(linkDraftRangeField)).toEqual({ from: 5, to: 11 });
  });
});

describe('browseForLinkTarget', () => {
  useFreshStore();
  afterEach(() => dialog.open.mockReset());

  it.each([
    ['a file in the document folder', '/notes/assets/x.png', 'assets/x.png'],
    ['a file elsewhere', '/other/x.png', '/other/x.png'],
    ['a cancelled chooser', null, null],
    ['more than one path', ['/notes/a', '/notes/b'], null],
  ])('%s', async (_name, answer, expected) => {
    dialog.open.mockResolvedValue(answer);
    const { appStore } = await import('../app/store');
    appStore.setState({ filePath: '/notes/doc.md' });
    await expect(browseForLinkTarget('image')).resolves.toBe(expected);
  });

  it('offers images by their endings, any file for a link, and gives nothing when the chooser fails', async () => {
    dialog.open.mockResolvedValue('/x');
    await browseForLinkTarget('image');
    await browseForLinkTarget('link');
    expect(dialog.open.mock.calls[0]![0].filters[0].extensions).toContain('png');
    expect(dialog.open.mock.calls[1]![0].filters).toBeUndefined();
    dialog.open.mockRejectedValue(new Error('no chooser'));
    await expect(browseForLinkTarget('link')).resolves.toBeNull();
  });
});
