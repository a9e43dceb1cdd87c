import { useEffect, useState } from 'react';
import { viewTranslate } from '../../i18n';
import { openExternal } from '../files/links';
import { report } from '../shell/report';
import { RowFrame } from '../settingsDialog/RowFrame';
import { filterPackages, loadLicenseList, type LicenseList, type LicensePackage } from './licenseList';

/** One package: its summary line, and while open its address and licence texts. */
function OssItem({ pkg, texts }: { pkg: LicensePackage; texts: readonly string[] }) {
  const t = viewTranslate();
  const [open, setOpen] = useState(false);
  return (
    <details className="oss-item" open={open} onToggle={(e) => setOpen(e.currentTarget.open)}>
      <summary>
        <span className="oss-name">{pkg.name}</span>
        <span className="oss-ver">{pkg.version}</span>
        <span className="oss-lic">{pkg.license}</span>
      </summary>
      {open && (
        <>
          {pkg.url !== '' && (
            <a
              className="oss-url"
              href={pkg.url}
              onClick={(e) => {
                e.preventDefault();
                report(openExternal(pkg.url));
              }}
            >
              {pkg.url}
            </a>
          )}
          {pkg.texts.map((index) => (
            <pre key={index} className="oss-text">
              {texts[index]}
            </pre>
          ))}
          {pkg.texts.length === 0 && <div className="oss-status">{t('about.oss.noText')}</div>}
        </>
      )}
    </details>
  );
}

/** The open-source row and, while shown, the searchable list of packages. */
export function OssSection() {
  const t = viewTranslate();
  const [shown, setShown] = useState(false);
  const [list, setList] = useState<LicenseList | null>(null);
  const [failed, setFailed] = useState(false);
  const [filter, setFilter] = useState('');

  useEffect(() => {
    if (!shown || list) return;
    let present = true;
    setFailed(false);
    loadLicenseList().then(
      (loaded) => present && setList(loaded),
      () => present && setFailed(true),
    );
    return () => {
      present = false;
    };
  }, [shown, list]);

  const passing = list ? filterPackages(list.packages, filter) : [];
  return (
    <>
      <RowFrame labelKey="about.oss">
        <button type="button" className="setting-button" onClick={() => setShown(!shown)}>
          {t(shown ? 'about.oss.hide' : 'about.oss.show')}
        </button>
      </RowFrame>
      {shown && (
        <div className="oss-list">
          {failed ? (
            <div className="oss-status">{t('about.oss.error')}</div>
          ) : list ? (
            <>
              <div className="oss-toolbar">
                <input
                  type="search"
                  className="setting-text oss-filter"
                  placeholder={t('about.oss.filter')}
                  value={filter}
                  onChange={(e) => setFilter(e.target.value)}
                />
                <span className="oss-count">{t('about.oss.count', { n: passing.length })}</span>
              </div>
              {passing.map((pkg) => (
                <OssItem key={`${pkg.ecosystem}/${pkg.name}@${pkg.version}`} pkg={pkg} texts={list.texts} />
              ))}
            </>
          ) : (
            <div className="oss-status">{t('about.oss.loading')}</div>
          )}
        </div>
      )}
    </>
  );
}
