import { describe, expect, it } from 'vitest';
import { fillMindOptions, layoutOptionsFor, mergeMindLabels } from './options';

describe('layoutOptionsFor', () => {
  it.each([
    ['plain gaps', { hGap: 60, vGap: 16, circularDepth: 2 }, false, { hGap: 60, vGap: 16, circularDepth: 2 }],
    ['flowers widen the default gaps', { hGap: 60, vGap: 16, circularDepth: 2 }, true, { hGap: 96, vGap: 32, circularDepth: 1 }],
    ['flowers keep small gaps at their floor', { hGap: 40, vGap: 10, circularDepth: 3 }, true, { hGap: 80, vGap: 28, circularDepth: 1 }],
  ])('%s', (_name, given, flowers, expected) => {
    const options = fillMindOptions(given);
    expect(layoutOptionsFor(options, flowers)).toMatchObject(expected);
  });

  it.each([
    [60, 1 / Math.tan(Math.PI / 3)],
    [45, 1],
  ])('turns a %d° fishbone angle into the run per rise', (angle, run) => {
    expect(layoutOptionsFor(fillMindOptions({ fishboneAngle: angle })).fishboneRunPerRise).toBeCloseTo(run, 9);
  });
});

describe('fillMindOptions and mergeMindLabels', () => {
  it('keeps the defaults for missing and undefined fields', () => {
    const options = fillMindOptions({ hGap: 30, vGap: undefined });
    expect(options).toMatchObject({ hGap: 30, vGap: 16, themeColor: '#4a7cf0', edgeShape: 'curve', structuredEdgeShape: 'step' });
  });

  it('merges direction names one by one over the English ones', () => {
    const labels = mergeMindLabels({ expand: 'Aufklappen', directions: { left: 'Links' } });
    expect(labels.expand).toBe('Aufklappen');
    expect(labels.collapse).toBe('Collapse');
    expect(labels.directions).toMatchObject({ left: 'Links', right: 'Right', side: 'Both', radial: 'Radial' });
  });
});
