// The map's own colour variables, pointed at the editor theme's and the
// interface palette's. Where those are not defined around the map, the map's
// style sheet falls back to its own values.

/** "--ql-" variables of the map host, each naming the theme or palette variable it follows. */
export const mindCssAliases: Readonly<Record<string, string>> = {
  '--ql-bg': 'var(--ed-bg)',
  '--ql-text': 'var(--ed-text)',
  '--ql-muted': 'var(--ed-muted)',
  '--ql-rule': 'var(--ed-rule, var(--bar-border))',
  '--ql-code-bg': 'var(--ed-code-bg)',
  '--ql-block-bg': 'var(--ed-codeblock-bg)',
  '--ql-table-border': 'var(--ed-table-border)',
  '--ql-table-head-bg': 'var(--ed-table-head-bg)',
  '--ql-table-stripe': 'var(--ed-table-stripe)',
  '--ql-check-radius': 'var(--ed-check-radius)',
  '--ql-bar-bg': 'var(--bar-bg)',
  '--ql-bar-border': 'var(--bar-border)',
  '--ql-hover': 'var(--hover)',
  '--ql-danger': 'var(--danger)',
};
