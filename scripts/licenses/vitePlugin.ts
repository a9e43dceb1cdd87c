// The interface build writes the open-source list ("/third-party-licenses.json")
// beside the page, so that the host embeds it with the rest of dist/. It is
// made offline from what is built in: the npm packages whose code the bundler
// put into the chunks, then the Debian packages of the host.
import type { Plugin } from 'vite';
import { debianPackages } from './debianPackages';
import { assembleLicenseList } from './licenseFile';
import { npmPackages } from './npmPackages';

export const licenseListFileName = 'third-party-licenses.json';

/** Writes the list into the build's output. */
export function thirdPartyLicenses(repoRoot: string): Plugin {
  return {
    name: 'quillora-third-party-licenses',
    apply: 'build',
    generateBundle(_, bundle) {
      const bundled = new Set<string>();
      for (const output of Object.values(bundle)) {
        if (output.type !== 'chunk') continue;
        for (const [id, module] of Object.entries(output.modules)) if (module.renderedLength > 0) bundled.add(id);
      }
      const list = assembleLicenseList(npmPackages(bundled), debianPackages(repoRoot));
      this.emitFile({ type: 'asset', fileName: licenseListFileName, source: JSON.stringify(list) });
    },
  };
}
