// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { includeGardenImage } from './gardenImage';

function viewportWith(style: string | null): HTMLElement {
  const viewport = document.createElement('div');
  viewport.innerHTML = '<div class="react-flow__viewport-portal"></div>';
  if (style !== null) {
    const img = document.createElement('img');
    img.className = 'rf-garden';
    img.setAttribute('style', style);
    viewport.firstElementChild!.append(img);
  }
  return viewport;
}

const nodes = { x: 0, y: -50, width: 500, height: 300 };

describe('includeGardenImage', () => {
  it.each([
    ['no garden shown', null, nodes],
    ['a garden reaching beyond the nodes', 'transform: translate(-85px, -135px); width: 670px; height: 470px', { x: -85, y: -135, width: 670, height: 470 }],
    ['a garden inside the nodes\' box', 'transform: translate(10px, 0px); width: 20px; height: 20px', nodes],
    ['a garden of unreadable size counts as its corner', 'transform: translate(-20.5px, 300px)', { x: -20.5, y: -50, width: 520.5, height: 350 }],
    ['a garden not placed by a px translate', 'transform: scale(2); width: 900px; height: 900px', nodes],
  ])('%s', (_name, style, expected) => {
    expect(includeGardenImage(nodes, viewportWith(style))).toEqual(expected);
  });
});
