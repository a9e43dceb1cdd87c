// @vitest-environment jsdom
import { act, createElement } from 'react';
import { createRoot, type Root } from 'react-dom/client';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useFreshStore } from '../store/testStore';
import { forgetLicenseList } from './licenseList';
import { OssSection } from './OssSection';

useFreshStore(() => ({ startWithExample: 'false' }));
(globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean }).IS_REACT_ACT_ENVIRONMENT = true;

const list = {
  texts: ['MIT License text'],
  packages: [
    { name: 'react', version: '19.3.1', license: 'MIT', url: 'https://github.com/react/react', ecosystem: 'npm', texts: [0] },
    { name: 'libfoo1', version: '1.0-1', license: 'Apache-2.0', url: '', ecosystem: 'debian', texts: [] },
  ],
};

let root: Root;
const fetchAsset = vi.fn<typeof fetch>();
beforeEach(() => {
  forgetLicenseList();
  fetchAsset.mockReset();
  vi.stubGlobal('fetch', fetchAsset);
  const host = document.createElement('div');
  document.body.append(host);
  root = createRoot(host);
  act(() => root.render(createElement(OssSection)));
});
afterEach(() => {
  act(() => root.unmount());
  vi.unstubAllGlobals();
});

const q = (selector: string) => document.querySelector<HTMLElement>(selector);
const toggle = () => q('.setting-row[data-row="about.oss"] button')!;
const settle = () => act(() => new Promise((resolve) => setTimeout(resolve, 0)));

describe('the open-source list', () => {
  it('a failed load shows the failure; hiding and showing again fetches again', async () => {
    fetchAsset.mockResolvedValueOnce(new Response('', { status: 500 }));
    fetchAsset.mockResolvedValueOnce(new Response(JSON.stringify(list)));
    act(() => toggle().click());
    expect(q('.oss-status')?.textContent).toBe('Loading…');
    await settle();
    expect(q('.oss-status')?.textContent).toBe('Could not load the license list.');
    act(() => toggle().click());
    act(() => toggle().click());
    await settle();
    expect(q('.oss-count')?.textContent).toBe('2 packages');
    expect(fetchAsset).toHaveBeenCalledTimes(2);
  });

  it('an entry builds its address and texts only while open; without texts it says so', async () => {
    fetchAsset.mockResolvedValue(new Response(JSON.stringify(list)));
    act(() => toggle().click());
    await settle();
    const [react, foo] = [...document.querySelectorAll<HTMLDetailsElement>('.oss-item')];
    expect(react!.querySelector('.oss-text')).toBeNull();
    act(() => {
      react!.open = true;
      react!.dispatchEvent(new Event('toggle'));
    });
    expect(react!.querySelector('.oss-url')?.textContent).toBe('https://github.com/react/react');
    expect(react!.querySelector('.oss-text')?.textContent).toBe('MIT License text');
    act(() => {
      foo!.open = true;
      foo!.dispatchEvent(new Event('toggle'));
    });
    expect(foo!.querySelector('.oss-url')).toBeNull();
    expect(foo!.querySelector('.oss-status')?.textContent).toMatch(/^No license file ships with this package/);
    act(() => {
      react!.open = false;
      react!.dispatchEvent(new Event('toggle'));
    });
    expect(react!.querySelector('.oss-text')).toBeNull();
  });
});
