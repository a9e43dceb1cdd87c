// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { scopeStyleElements, scopedStyleSheet } from './scopeStyles';

describe('scopedStyleSheet', () => {
  it.each([
    ['a style rule', '.cm-content { color: red }', ['.cm-content { color: red; }']],
    ['a rule for the page itself', 'body { display: none }', ['body { display: none; }']],
    ['a media block and the rules in it', '@media print { .b { color: blue } @font-face { font-family: f } }', ['@media print {\n.b { color: blue; }\n}']],
    ['imports and fonts are dropped', '@import "x.css"; @font-face { font-family: f; src: url(f.woff) } .a { fill: red }', ['.a { fill: red; }']],
    ['animations are dropped', '@keyframes spin { to { opacity: 0 } } .a { fill: red }', ['.a { fill: red; }']],
    ['a stray brace cannot close the scope', '} .status-bar { display: none } .a { fill: red }', ['.a { fill: red; }']],
  ])('%s', (_name, css, rules) => {
    expect(scopedStyleSheet(css, '#print-root')).toBe(`@scope (#print-root) {\n${rules.join('\n')}\n}`);
  });

  it.each([
    ['nothing to keep', '@import "x.css";'],
    ['an empty sheet', ''],
  ])('gives the empty text for %s', (_name, css) => {
    expect(scopedStyleSheet(css, '#print-root')).toBe('');
  });
});

describe('scopeStyleElements', () => {
  it('rewrites each style element under the container and removes one with nothing left', () => {
    const container = document.createElement('article');
    container.innerHTML = '<svg><style>.cm-content { color: red }</style><style>@import "x.css";</style><circle r="2"></circle></svg>';
    scopeStyleElements(container, '#print-root');
    expect([...container.querySelectorAll('style')].map((style) => style.textContent)).toEqual([
      '@scope (#print-root) {\n.cm-content { color: red; }\n}',
    ]);
    expect(container.querySelector('circle')).not.toBeNull();
  });
});
