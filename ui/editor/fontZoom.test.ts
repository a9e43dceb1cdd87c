import { describe, expect, it } from 'vitest';
import { appStore } from '../app/store';
import { useFreshStore } from '../app/store/testStore';
import { zoomedFontSize } from './fontZoom';

describe('Ctrl+wheel font size', () => {
  useFreshStore();
  it.each([
    [31, -1, 32],
    [32, -1, 16],
    [10, 1, 16],
    [16, 0, 15],
  ])('at %i px with delta %i gives %i', (start, deltaY, expected) => {
    appStore.getState().setEditorFontSize(start);
    appStore.getState().setEditorFontSize(zoomedFontSize(appStore.getState().editorFontSize, deltaY));
    expect(appStore.getState().editorFontSize).toBe(expected);
  });
});
