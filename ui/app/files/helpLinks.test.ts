import { beforeEach, describe, expect, it } from 'vitest';
import { website } from '../../../config/app.json';
import { applyLanguage, startLocalization } from '../../i18n';
import { useMemoryStorage } from '../settings/testStorage';
import { productPageUrl, releaseNotesUrl, userGuideUrl } from './helpLinks';

useMemoryStorage();
beforeEach(() => startLocalization('en-US'));

describe('help addresses', () => {
  it.each([
    ['ko', 'ko'],
    ['en', 'en'],
    ['ja', 'en'],
    ['zh', 'en'],
  ])('in the language %s they lead to the %s pages', (language, part) => {
    applyLanguage(language);
    expect([productPageUrl(), userGuideUrl(), releaseNotesUrl()]).toEqual([
      `${website}/${part}/products/quillora`,
      `${website}/${part}/docs/quillora`,
      `${website}/${part}/releases/quillora`,
    ]);
  });

  it('the site address is an https address without a trailing slash', () => {
    expect(website).toMatch(/^https:\/\/[^/]+$/);
  });
});
