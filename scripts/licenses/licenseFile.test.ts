import path from 'node:path';
import { describe, expect, it } from 'vitest';
import { copyrightLicense } from './debianPackages';
import { assembleLicenseList, type PackageEntry } from './licenseFile';
import { packageRootOf, repositoryUrl } from './npmPackages';

const entry = (ecosystem: PackageEntry['ecosystem'], name: string, texts: string[], version = '1'): PackageEntry => ({
  name,
  version,
  license: 'MIT',
  url: '',
  ecosystem,
  texts,
});

describe('assembleLicenseList', () => {
  it('puts npm before debian, sorts each group by name and stores each text once', () => {
    const list = assembleLicenseList(
      [entry('npm', 'zustand', ['MIT A']), entry('npm', '@codemirror/view', ['MIT A', 'NOTICE']), entry('npm', 'react', [])],
      [entry('debian', 'zlib1g', ['Zlib']), entry('debian', 'cmark-gfm', ['MIT A'])],
    );
    expect(list.packages.map((p) => `${p.ecosystem}:${p.name}`)).toEqual([
      'npm:@codemirror/view',
      'npm:react',
      'npm:zustand',
      'debian:cmark-gfm',
      'debian:zlib1g',
    ]);
    expect(list.texts).toEqual(['MIT A', 'NOTICE', 'Zlib']);
    expect(list.packages.map((p) => p.texts)).toEqual([[0, 1], [], [0], [0], [2]]);
  });

  it('keeps two versions of one package apart, older first', () => {
    const list = assembleLicenseList([entry('npm', 'zustand', [], '5.1.0'), entry('npm', 'zustand', [], '4.5.7')], []);
    expect(list.packages.map((p) => p.version)).toEqual(['4.5.7', '5.1.0']);
  });
});

describe('packageRootOf', () => {
  const nm = (...parts: string[]) => path.join('/repo', 'node_modules', ...parts);
  it.each([
    [nm('react', 'cjs', 'react.production.js'), nm('react')],
    [nm('@codemirror', 'view', 'dist', 'index.js'), nm('@codemirror', 'view')],
    [nm('a', 'node_modules', 'b', 'index.js?commonjs-es-import'), nm('a', 'node_modules', 'b')],
    ['/repo/ui/app/App.tsx', null],
    ['\0vite/preload-helper.js', null],
  ])('%s comes from %s', (id, root) => {
    expect(packageRootOf(id)).toBe(root);
  });
});

describe('repositoryUrl', () => {
  it.each([
    ['git+https://github.com/facebook/react.git', 'https://github.com/facebook/react'],
    [{ type: 'git', url: 'git://github.com/d3/d3-array.git' }, 'https://github.com/d3/d3-array'],
    ['github:pmndrs/zustand', 'https://github.com/pmndrs/zustand'],
    ['jorgebucaran/classcat', 'https://github.com/jorgebucaran/classcat'],
    ['git@github.com:a/b.git', 'https://github.com/a/b'],
    [undefined, ''],
  ])('%j reads %s', (repository, url) => {
    expect(repositoryUrl(repository)).toBe(url);
  });
});

describe('copyrightLicense', () => {
  const dep5 = [
    'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/',
    'Upstream-Name: x',
    '',
    'Files: *',
    'Copyright: someone',
    'License: LGPL-2.1+',
    '',
    'Files: src/a.c',
    'License: MIT',
    '',
    'Files: src/b.c',
    'License: LGPL-2.1+',
    '',
    'License: MIT',
    ' Permission is hereby granted…',
  ].join('\n');

  it('gives the distinct licences of the file stanzas, in order', () => {
    expect(copyrightLicense(dep5)).toBe('LGPL-2.1+ AND MIT');
  });

  it('gives nothing for a copyright file in free form', () => {
    expect(copyrightLicense('This is the Debian prepackaged version of X.\nLicense: MIT\n')).toBe('');
  });
});
