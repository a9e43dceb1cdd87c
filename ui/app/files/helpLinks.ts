// Help addresses by interface language ("ko" or "en"); the maker's site address here is a stand-in until the app configuration carries it.
const site = 'https://ambrevale.example';
const address = (path: string, lang: string): string => `${site}/${lang === 'ko' ? 'ko' : 'en'}/${path}`;
export const userGuideUrl = (lang: string): string => address('docs/quillora', lang);
export const releaseNotesUrl = (lang: string): string => address('releases/quillora', lang);
export const productPageUrl = (lang: string): string => address('products/quillora', lang);
