// The style table (engine/flowers/data/styles.json) lists exactly the
// interface's STYLE_NAMES (ui/flowers/styleNames.ts), in the same order, and
// each style names its palette, surface, species and sprays from the tables.
// Usage: node styles_match_interface.mjs REPO_ROOT
import { readFileSync } from 'node:fs';
import { join } from 'node:path';

const root = process.argv[2];
const data = (name) => JSON.parse(readFileSync(join(root, 'engine/flowers/data', name), 'utf8'));
const styles = data('styles.json');
const source = readFileSync(join(root, 'ui/flowers/styleNames.ts'), 'utf8');
const list = source.match(/STYLE_NAMES\s*=\s*\[([^\]]*)\]/);
const failures = [];
if (!list) failures.push('STYLE_NAMES not found in ui/flowers/styleNames.ts');
const names = list ? [...list[1].matchAll(/'([^']*)'|"([^"]*)"/g)].map((m) => m[1] ?? m[2]) : [];
if (JSON.stringify(Object.keys(styles)) !== JSON.stringify(names))
  failures.push(`styles.json ids ${Object.keys(styles).join(',')} differ from STYLE_NAMES ${names.join(',')}`);

const species = new Set(data('species.json').names);
const sprays = new Set(data('sprays.json').names);
const palettes = new Set(Object.keys(data('palettes.json')));
const surfaces = new Set(Object.keys(data('surfaces.json')));
const allowed = new Set(['material', 'palette', 'surface', 'flowers', 'sprays', 'density', 'sway']);
for (const [id, style] of Object.entries(styles)) {
  for (const key of Object.keys(style)) if (!allowed.has(key)) failures.push(`${id}: unexpected key ${key}`);
  if (typeof style.material !== 'string') failures.push(`${id}: no material`);
  if (!palettes.has(style.palette)) failures.push(`${id}: unknown palette ${style.palette}`);
  if (!surfaces.has(style.surface)) failures.push(`${id}: unknown surface ${style.surface}`);
  for (const f of style.flowers ?? ['-']) if (!species.has(f)) failures.push(`${id}: unknown species ${f}`);
  for (const s of style.sprays ?? ['-']) if (!sprays.has(s)) failures.push(`${id}: unknown spray ${s}`);
  for (const key of ['density', 'sway'])
    if (key in style && !(typeof style[key] === 'number' && style[key] > 0)) failures.push(`${id}: bad ${key}`);
}
for (const f of failures) console.log(`FAIL ${f}`);
console.log(`checked ${Object.keys(styles).length} styles`);
process.exit(failures.length ? 1 : 0);
