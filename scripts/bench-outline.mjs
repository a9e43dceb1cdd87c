// Generated outlines for the engine benchmark: sections of headings, each
// followed by a short list with nested items and some inline markup (the
// shape of a mind map, and the one that makes syntax-tree parsers slow).

const WORDS = ['alpha', 'beta', 'gamma', 'delta', 'epsilon', 'zeta', 'theta', 'kappa', 'lambda', 'sigma', 'omega', 'river', 'stone', 'cloud', 'garden'];

/** A Markdown outline of `nodes` mind-map nodes; the same text for the same count. */
export function generateOutline(nodes) {
  let seed = 7;
  const word = () => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return WORDS[seed % WORDS.length];
  };
  const phrase = (n) => Array.from({ length: n }, word).join(' ');
  const lines = ['# Generated outline', ''];
  let made = 1;
  for (let s = 1; made < nodes; s++) {
    lines.push(`## Section ${s} ${phrase(4)}`, '');
    made++;
    for (let i = 0; i < 3 && made < nodes; i++) {
      lines.push(`- ${phrase(4)} **${word()}**`);
      made++;
      if (made < nodes) {
        lines.push(`  - [ ] ${phrase(4)} \`${word()}\``);
        made++;
      }
    }
    lines.push('');
  }
  return lines.join('\n');
}
