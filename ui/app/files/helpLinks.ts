// The maker's pages for this product: the user guide, the release notes and
// the product page, in Korean for a Korean interface and in English for any
// other. The site address comes from the product identity (config/app.json).
import { website } from '../../../config/app.json';
import { currentLanguage } from '../../i18n';

function helpPage(path: string): string {
  const language = currentLanguage() === 'ko' ? 'ko' : 'en';
  return `${website.replace(/\/+$/, '')}/${language}/${path}/quillora`;
}

/** The product page, in the current interface language. */
export function productPageUrl(): string {
  return helpPage('products');
}

/** The user guide, in the current interface language. */
export function userGuideUrl(): string {
  return helpPage('docs');
}

/** The release notes, in the current interface language. */
export function releaseNotesUrl(): string {
  return helpPage('releases');
}
