// The tree widget's look: its own palette and variables, white paper, and the
// root and the selection in the application's accent colour.
import { THEME, type Theme } from 'mind-elixir';

/** The theme the tree widget draws with for the accent colour `accent`. */
export function treeWidgetTheme(accent: string): Theme {
  return {
    name: 'quillora',
    palette: [...THEME.palette],
    cssVar: {
      ...THEME.cssVar,
      '--bgcolor': '#ffffff',
      '--root-bgcolor': accent,
      '--root-color': '#ffffff',
      '--root-border-color': accent,
      '--selected': accent,
    },
  };
}
