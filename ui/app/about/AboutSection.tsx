import { productName, version } from '../../../config/app.json';
import { viewTranslate } from '../../i18n';
import { openExternal } from '../files/links';
import { productPageUrl, releaseNotesUrl, userGuideUrl } from '../files/helpLinks';
import { report } from '../shell/report';
import { RowFrame } from '../settingsDialog/RowFrame';
import type { SectionProps } from '../settingsDialog/sections';
import { OssSection } from './OssSection';
import './about.css';

/** The link rows: each address is computed at the click, so it follows the interface language. */
const links = [
  { labelKey: 'about.guide', url: userGuideUrl },
  { labelKey: 'about.releases', url: releaseNotesUrl },
  { labelKey: 'about.site', url: productPageUrl },
] as const;

/** The About section: name and version, the update row where offered, the maker's pages, the open-source list. */
export function AboutSection({ updateRow }: SectionProps) {
  const t = viewTranslate();
  return (
    <>
      <div className="setting-row about-name" data-row="about.name">
        <div className="setting-label">
          <div className="setting-name">
            {productName} {version}
          </div>
          <div className="setting-desc">{t('about.desc')}</div>
          <div className="setting-desc">{t('about.hint')}</div>
        </div>
      </div>
      {updateRow}
      {links.map((link) => (
        <RowFrame key={link.labelKey} labelKey={link.labelKey}>
          <button type="button" className="setting-button" onClick={() => report(openExternal(link.url()))}>
            {t('about.open')}
          </button>
        </RowFrame>
      ))}
      <OssSection />
    </>
  );
}
