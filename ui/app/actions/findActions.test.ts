import { describe, expect, it } from 'vitest';
import { findStore } from '../../editor/findStore';
import { action } from './index';

describe('Edit › Find and Replace', () => {
  it.each([
    ['edit.find', 'find'],
    ['edit.replace', 'replace'],
  ] as const)('%s opens the find panel in %s mode and asks it to refocus', (id, mode) => {
    findStore.setState({ open: false, mode: mode === 'find' ? 'replace' : 'find' });
    const nonce = findStore.getState().focusNonce;
    action(id).perform!();
    expect(findStore.getState()).toMatchObject({ open: true, mode, focusNonce: nonce + 1 });
  });
});
