// The npm packages the bundler put into the interface: found from the module
// ids of the built chunks, described by their package.json and licence files.
import { readdirSync, readFileSync } from 'node:fs';
import path from 'node:path';
import type { PackageEntry } from './licenseFile';

const NODE_MODULES = `${path.sep}node_modules${path.sep}`;
const LICENSE_FILE = /^(licen[cs]e|copying|notice)([.\-_].*)?$/i;

/** The package folder a bundled module comes from, or null for the program's own code and virtual modules. */
export function packageRootOf(moduleId: string): string | null {
  if (moduleId.startsWith('\0')) return null;
  const file = moduleId.split('?')[0]!;
  const at = file.lastIndexOf(NODE_MODULES);
  if (at < 0) return null;
  const rest = file.slice(at + NODE_MODULES.length).split(path.sep);
  const depth = rest[0]!.startsWith('@') ? 2 : 1;
  if (rest.length <= depth) return null;
  return file.slice(0, at + NODE_MODULES.length) + rest.slice(0, depth).join(path.sep);
}

type Declared = string | { type?: string } | Array<{ type?: string }> | undefined;

function licenseOf(json: { license?: Declared; licenses?: Declared }): string {
  const declared = json.license ?? json.licenses;
  if (typeof declared === 'string') return declared;
  if (Array.isArray(declared)) return declared.map((l) => l.type ?? '').filter(Boolean).join(' OR ');
  return declared?.type ?? '';
}

/** A repository field as a browsable address. */
export function repositoryUrl(repository: string | { url?: string } | undefined): string {
  let url = typeof repository === 'string' ? repository : (repository?.url ?? '');
  if (!url) return '';
  if (/^[\w.-]+\/[\w.-]+$/.test(url)) url = `github:${url}`;
  const shorthand = /^(github|gitlab|bitbucket):(.+)$/.exec(url);
  if (shorthand) url = `https://${shorthand[1]}.${shorthand[1] === 'bitbucket' ? 'org' : 'com'}/${shorthand[2]}`;
  return url
    .replace(/^git\+/, '')
    .replace(/^git:\/\//, 'https://')
    .replace(/^ssh:\/\/git@/, 'https://')
    .replace(/^git@([^:]+):/, 'https://$1/')
    .replace(/\.git$/, '');
}

/** The package at `root` with its licence files' texts, in file-name order. */
export function describeNpmPackage(root: string): PackageEntry {
  const json = JSON.parse(readFileSync(path.join(root, 'package.json'), 'utf8'));
  const texts = readdirSync(root, { withFileTypes: true })
    .filter((entry) => entry.isFile() && LICENSE_FILE.test(entry.name))
    .map((entry) => entry.name)
    .sort()
    .map((name) => readFileSync(path.join(root, name), 'utf8'));
  return {
    name: json.name,
    version: json.version,
    license: licenseOf(json),
    url: repositoryUrl(json.repository),
    ecosystem: 'npm',
    texts,
  };
}

/** The packages behind a set of bundled module ids, one entry per package folder. */
export function npmPackages(moduleIds: Iterable<string>): PackageEntry[] {
  const roots = new Set<string>();
  for (const id of moduleIds) {
    const root = packageRootOf(id);
    if (root) roots.add(root);
  }
  const seen = new Set<string>();
  const entries: PackageEntry[] = [];
  for (const root of roots) {
    const entry = describeNpmPackage(root);
    const key = `${entry.name}@${entry.version}`;
    if (seen.has(key)) continue;
    seen.add(key);
    entries.push(entry);
  }
  return entries;
}
