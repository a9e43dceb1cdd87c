import { afterEach, describe, expect, it, vi } from 'vitest';
import { filterPackages, forgetLicenseList, licenseListPath, loadLicenseList, type LicensePackage } from './licenseList';

afterEach(() => forgetLicenseList());

const pkg = (name: string, license: string): LicensePackage => ({ name, version: '1.0.0', license, url: '', ecosystem: 'npm', texts: [] });
const packages = [
  pkg('react', 'MIT'),
  pkg('mitt-like', 'ISC'),
  pkg('libwebkit2gtk-4.1-0', 'LGPL-2.1+ AND BSD-2-clause'),
  pkg('mermaid', 'MIT'),
  pkg('ring', 'Apache-2.0 AND ISC'),
  pkg('apache-commons', 'BSD-3-Clause'),
];

describe('filterPackages', () => {
  it.each([
    ['', ['react', 'mitt-like', 'libwebkit2gtk-4.1-0', 'mermaid', 'ring', 'apache-commons']],
    ['  mit  ', ['react', 'mitt-like', 'mermaid']],
    ['MIT', ['react', 'mitt-like', 'mermaid']],
    ['apache', ['ring', 'apache-commons']],
    ['webkit', ['libwebkit2gtk-4.1-0']],
    ['no such thing', []],
  ])('%j keeps %j in list order', (filter, names) => {
    expect(filterPackages(packages, filter).map((p) => p.name)).toEqual(names);
  });
});

describe('loadLicenseList', () => {
  const list = { texts: ['MIT text'], packages: [pkg('react', 'MIT')] };
  const answer = (status: number, body: unknown) => new Response(JSON.stringify(body), { status });

  it('fetches the asset once and shares the result', async () => {
    const fetchAsset = vi.fn(async () => answer(200, list));
    const [a, b] = await Promise.all([loadLicenseList(fetchAsset), loadLicenseList(fetchAsset)]);
    await expect(loadLicenseList(fetchAsset)).resolves.toEqual(list);
    expect(a).toBe(b);
    expect(fetchAsset).toHaveBeenCalledTimes(1);
    expect(fetchAsset).toHaveBeenCalledWith(licenseListPath);
  });

  it.each([
    ['a failed status', () => answer(404, {}), '404'],
    ['a body that is not JSON', () => new Response('<html>', { status: 200 }), 'JSON'],
  ])('%s fails, and the next call fetches again', async (_, first, message) => {
    const fetchAsset = vi.fn(async () => answer(200, list));
    fetchAsset.mockImplementationOnce(async () => first());
    await expect(loadLicenseList(fetchAsset)).rejects.toThrow(message);
    await expect(loadLicenseList(fetchAsset)).resolves.toEqual(list);
    expect(fetchAsset).toHaveBeenCalledTimes(2);
  });
});
