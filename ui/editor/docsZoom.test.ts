import { describe, expect, it } from 'vitest';
import { fontSizeForZoom, zoomPercent, ZOOM_STEPS } from './docsZoom';
import { currentHeadingLevel, headingLevelAt } from './headingLevel';
import { stateWith, viewOf } from './testState';

describe('docs toolbar zoom', () => {
  it('the steps set 12 to 32 px', () => {
    expect(ZOOM_STEPS.map(fontSizeForZoom)).toEqual([12, 14, 16, 20, 24, 28, 32]);
  });

  it.each([
    [16, 100],
    [14, 88],
    [12, 75],
    [17, 106],
    [32, 200],
  ])('%i px shows %i %%', (size, percent) => {
    expect(zoomPercent(size)).toBe(percent);
  });

  it('90 % gives a size whose zoom is no step', () => {
    expect(ZOOM_STEPS).not.toContain(zoomPercent(fontSizeForZoom(90)));
  });
});

describe('heading level at the cursor', () => {
  it.each([
    ['# One', 3, 1],
    ['###### Six', 0, 6],
    ['####### seven', 2, 0],
    ['#nospace', 2, 0],
    ['##\ttab', 3, 2],
    ['text\n## two', 7, 2],
    ['text\n## two', 2, 0],
  ])('%j at %i is level %i', (doc, pos, level) => {
    expect(headingLevelAt(stateWith(doc, [pos]))).toBe(level);
    expect(currentHeadingLevel(viewOf(stateWith(doc, [pos])))).toBe(level);
  });

  it('is 0 without a view', () => {
    expect(currentHeadingLevel()).toBe(0);
  });
});
