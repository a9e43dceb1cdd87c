// The list of open-source packages the program is built from: a data file
// among the interface's assets, written by the interface build. Loaded once
// per page; a failed loading is forgotten so that the next showing retries.

/** One package of the list. */
export interface LicensePackage {
  readonly name: string;
  readonly version: string;
  /** The licence as the package declares it ("MIT OR Apache-2.0"). */
  readonly license: string;
  /** The package's source repository; empty when unknown. */
  readonly url: string;
  /** "npm" for the interface's packages, "debian" for the host's. */
  readonly ecosystem: string;
  /** Indices into the list's `texts`, in the order shown. */
  readonly texts: readonly number[];
}

export interface LicenseList {
  /** Licence texts, each stored once. */
  readonly texts: readonly string[];
  readonly packages: readonly LicensePackage[];
}

/** Where the interface's assets hold the list. */
export const licenseListPath = '/third-party-licenses.json';

let loading: Promise<LicenseList> | null = null;

/** The list, fetched on first use and then shared; a failure rejects with the cause. */
export function loadLicenseList(fetchAsset: typeof fetch = fetch): Promise<LicenseList> {
  if (loading) return loading;
  const started = (async () => {
    const response = await fetchAsset(licenseListPath);
    if (!response.ok) throw new Error(String(response.status));
    return (await response.json()) as LicenseList;
  })();
  loading = started;
  started.catch(() => {
    if (loading === started) loading = null;
  });
  return started;
}

/** Forgets a finished loading (tests start each case afresh). */
export function forgetLicenseList(): void {
  loading = null;
}

/** The packages whose name or licence contains the filter (trimmed, any case), in list order. */
export function filterPackages(packages: readonly LicensePackage[], filter: string): readonly LicensePackage[] {
  const needle = filter.trim().toLowerCase();
  if (!needle) return packages;
  return packages.filter((p) => p.name.toLowerCase().includes(needle) || p.license.toLowerCase().includes(needle));
}
