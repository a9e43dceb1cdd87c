import { describe, expect, it } from 'vitest';
import { MOBILE_TOOLS, toolClass } from './MobileMarkdownToolbar';

describe('touch toolbar', () => {
  it('names each button by its icon’s letters and digits', () => {
    expect(MOBILE_TOOLS.map((tool) => toolClass(tool.icon))).toEqual([
      'md-tool md-tool-H1', 'md-tool md-tool-H2', 'md-tool md-tool-H3', 'md-tool md-tool-B', 'md-tool md-tool-I',
      'md-tool md-tool-S', 'md-tool md-tool-', 'md-tool md-tool-', 'md-tool md-tool-1', 'md-tool md-tool-',
      'md-tool md-tool-', 'md-tool md-tool-', 'md-tool md-tool-', 'md-tool md-tool-', 'md-tool md-tool-', 'md-tool md-tool-',
    ]);
  });
});
