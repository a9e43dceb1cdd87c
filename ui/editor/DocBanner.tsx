import { useEffect, useState } from 'react';
import { useAppStore } from '../app/store';
import { readBanner } from '../document/frontmatter';
import { resolveImageSrcFor } from './imageSrc';

/** The wide image over the document named by its "banner:" line; nothing when there is none or it fails to load. */
export function DocBanner() {
  const showBanner = useAppStore((s) => s.showBanner);
  const frontmatter = useAppStore((s) => s.frontmatter);
  const filePath = useAppStore((s) => s.filePath);
  const reference = showBanner ? readBanner(frontmatter) : null;
  const src = reference === null ? null : resolveImageSrcFor(reference, filePath);
  const [failed, setFailed] = useState(false);
  useEffect(() => setFailed(false), [src, filePath]);
  if (src === null || failed) return null;
  return (
    <div className="doc-banner">
      <img className="doc-banner-img" src={src} alt="" onError={() => setFailed(true)} />
    </div>
  );
}
