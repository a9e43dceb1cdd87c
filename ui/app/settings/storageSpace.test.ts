import { afterEach, beforeEach, describe, expect, it, vi, type Mock } from 'vitest';
import { createStandIn } from '../../host/standin';
import { setTransport } from '../../host/transport';
import { useFreshStore } from '../store/testStore';
import { checkSettingsStorage, minimumFreeBytes, onSettingsStorageFull } from './storageSpace';

const { state, storage } = useFreshStore();
let free: number | null;
let told: Mock<() => void>;
let stopTelling: () => void;

beforeEach(async () => {
  free = 1 << 30;
  setTransport(createStandIn({ settings_storage_space: () => free }));
  await checkSettingsStorage();
  told = vi.fn<() => void>();
  stopTelling = onSettingsStorageFull(told);
});

afterEach(() => {
  stopTelling();
  setTransport(null);
});

describe('settings written while the disk holding them is full', () => {
  it('are told about once, and later writes are refused so each setting keeps its value until there is room again', async () => {
    state().setEditorFontSize(20);
    await checkSettingsStorage();
    expect(told).not.toHaveBeenCalled();

    free = minimumFreeBytes - 1;
    state().setEditorFontSize(22);
    await checkSettingsStorage();
    expect(told).toHaveBeenCalledTimes(1);

    expect(() => state().setEditorFontSize(24)).toThrow(expect.objectContaining({ name: 'QuotaExceededError' }));
    expect(() => state().setShowBanner(false)).toThrow(expect.objectContaining({ name: 'QuotaExceededError' }));
    await checkSettingsStorage();
    expect(state()).toMatchObject({ editorFontSize: 22, showBanner: true });
    expect(storage().getItem('quillora.showBanner')).toBeNull();
    expect(told).toHaveBeenCalledTimes(1);

    free = minimumFreeBytes;
    expect(() => state().setEditorFontSize(24)).toThrow();
    await checkSettingsStorage();
    state().setEditorFontSize(24);
    expect(state().editorFontSize).toBe(24);
    expect(storage().getItem('quillora.editorFontSize')).toBe('24');
  });

  it('a host that cannot say leaves the writes alone', async () => {
    setTransport(createStandIn({}));
    state().setEditorFontSize(20);
    await checkSettingsStorage();
    state().setEditorFontSize(21);
    expect(state().editorFontSize).toBe(21);
    expect(told).not.toHaveBeenCalled();
  });
});
