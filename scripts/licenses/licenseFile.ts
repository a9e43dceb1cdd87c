// The shape of the open-source list the interface reads, and how it is put
// together: every licence text stored once, each group sorted by name.

export interface PackageEntry {
  name: string;
  version: string;
  license: string;
  url: string;
  ecosystem: 'npm' | 'debian';
  /** The licence texts themselves; `assembleLicenseList` turns them into indices. */
  texts: string[];
}

export interface LicenseListFile {
  texts: string[];
  packages: Array<Omit<PackageEntry, 'texts'> & { texts: number[] }>;
}

const byName = (a: PackageEntry, b: PackageEntry) =>
  a.name < b.name ? -1 : a.name > b.name ? 1 : a.version < b.version ? -1 : a.version > b.version ? 1 : 0;

/** The list file: the interface's packages, then the host's, each sorted by name; texts shared. */
export function assembleLicenseList(npm: PackageEntry[], debian: PackageEntry[]): LicenseListFile {
  const texts: string[] = [];
  const index = new Map<string, number>();
  const textIndex = (text: string) => {
    let at = index.get(text);
    if (at === undefined) {
      at = texts.length;
      texts.push(text);
      index.set(text, at);
    }
    return at;
  };
  const packages = [...[...npm].sort(byName), ...[...debian].sort(byName)].map((entry) => ({
    ...entry,
    texts: [...new Set(entry.texts.map(textIndex))],
  }));
  return { texts, packages };
}
