import { describe, expect, it } from 'vitest';
import { sunlightStyle } from './sunlightStyle';

describe('sunlight style values', () => {
  it.each([
    [4, 100, 100, 70, { opacity: 0.7, '--fx-slat': '48px', '--fx-dapple': '1', '--fx-billow': '8.00s', '--fx-drift': '26.00s' }],
    [10, 100, 40, 100, { opacity: 1, '--fx-slat': '10px', '--fx-dapple': '0.4', '--fx-billow': '8.00s', '--fx-drift': '26.00s' }],
    [1, 100, 200, 10, { opacity: 0.1, '--fx-slat': '120px', '--fx-dapple': '2', '--fx-billow': '8.00s', '--fx-drift': '26.00s' }],
    [4, 20, 155, 40, { opacity: 0.4, '--fx-slat': '74px', '--fx-dapple': '1.55', '--fx-billow': '40.00s', '--fx-drift': '130.00s' }],
    [4, 200, 100, 70, { opacity: 0.7, '--fx-slat': '48px', '--fx-dapple': '1', '--fx-billow': '4.00s', '--fx-drift': '13.00s' }],
    [4, 45, 100, 70, { opacity: 0.7, '--fx-slat': '48px', '--fx-dapple': '1', '--fx-billow': '17.78s', '--fx-drift': '57.78s' }],
  ])('amount %i, speed %i, scale %i, opacity %i', (amount, speed, scale, opacity, expected) => {
    expect(sunlightStyle(amount, speed, scale, opacity)).toEqual(expected);
  });
});
