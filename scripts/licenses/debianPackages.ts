// The Debian packages the host is built from: those holding the libraries it
// links (found from the pkg-config modules of the host's CMake files and the
// C++ runtime) and those whose code is compiled in (cmark-gfm in the engine,
// the JSON library's headers, Emscripten's runtime in the WebAssembly build).
// Each is described by dpkg and its copyright file.
import { execFileSync, spawnSync } from 'node:child_process';
import { existsSync, readdirSync, readFileSync, realpathSync } from 'node:fs';
import path from 'node:path';
import type { PackageEntry } from './licenseFile';

/** Libraries every C++ program of the host links without naming them. */
const CXX_RUNTIME = ['stdc++', 'm', 'gcc_s', 'c'];

/** Headers and tools whose code ends up inside what ships. */
const COMPILED_IN_FILES = ['/usr/include/nlohmann/json.hpp'];
const COMPILED_IN_TOOLS = ['emcc'];

function run(command: string, args: string[]): string {
  return execFileSync(command, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'pipe'] });
}

/** The pkg-config modules the host's CMake files ask for. */
export function hostPkgConfigModules(repoRoot: string): string[] {
  const modules = new Set<string>();
  const visit = (dir: string) => {
    for (const entry of readdirSync(dir, { withFileTypes: true })) {
      const file = path.join(dir, entry.name);
      if (entry.isDirectory()) visit(file);
      else if (entry.name === 'CMakeLists.txt') {
        for (const call of readFileSync(file, 'utf8').matchAll(/pkg_check_modules\s*\(([^)]*)\)/g)) {
          const words = call[1]!.split(/\s+/).filter(Boolean).slice(1);
          for (const word of words) if (!/^[A-Z_]+$/.test(word)) modules.add(word);
        }
      }
    }
  };
  visit(path.join(repoRoot, 'host'));
  return [...modules].sort();
}

/** Library names ("gtk-3") that linking against `modules` names. */
export function linkedLibraryNames(modules: string[]): string[] {
  const flags = modules.length ? run('pkg-config', ['--libs-only-l', ...modules]).split(/\s+/) : [];
  const names = flags.filter((flag) => flag.startsWith('-l')).map((flag) => flag.slice(2));
  return [...new Set([...names, ...CXX_RUNTIME])];
}

function isElf(file: string): boolean {
  const head = readFileSync(file).subarray(0, 4);
  return head.length === 4 && head[0] === 0x7f && head.toString('latin1', 1, 4) === 'ELF';
}

let ldCache: string[] | undefined;

/** The shared object a library name stands for at run time. */
export function libraryFile(name: string): string | null {
  const linked = run('c++', [`-print-file-name=lib${name}.so`]).trim();
  if (path.isAbsolute(linked) && existsSync(linked) && isElf(realpathSync(linked))) return realpathSync(linked);
  // A linker script (libc.so, libm.so, libgcc_s.so) or no development link: ask the loader's cache.
  ldCache ??= run('ldconfig', ['-p']).split('\n');
  const soname = new RegExp(`^\\s*lib${name.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')}\\.so\\.[0-9][^ ]* \\(libc6,x86-64[^)]*\\) => (.+)$`);
  for (const line of ldCache) {
    const found = soname.exec(line);
    if (found) return realpathSync(found[1]!);
  }
  return null;
}

/** The installed packages owning `files` (with or without the /usr prefix of merged systems). */
export function owningPackages(files: string[]): Set<string> {
  const candidates = files.flatMap((file) => [file, file.startsWith('/usr/') ? file.slice(4) : `/usr${file}`]);
  const result = spawnSync('dpkg', ['-S', ...candidates], { encoding: 'utf8' });
  const owners = new Set<string>();
  for (const line of result.stdout.split('\n')) {
    const colon = line.indexOf(': ');
    if (colon < 0 || line.startsWith('diversion')) continue;
    for (const pkg of line.slice(0, colon).split(', ')) owners.add(pkg.split(':')[0]!);
  }
  return owners;
}

/** DEP-5 copyright text: its distinct licences in order; empty when the file is not machine-readable. */
export function copyrightLicense(text: string): string {
  if (!/^Format:\s*\S*copyright-format/m.test(text)) return '';
  const licenses: string[] = [];
  for (const paragraph of text.split(/\n\s*\n/)) {
    if (!/^Files:/m.test(paragraph)) continue;
    const license = /^License:[ \t]*(.+)$/m.exec(paragraph)?.[1]?.trim();
    if (license && !licenses.includes(license)) licenses.push(license);
  }
  return licenses.join(' AND ');
}

function copyrightFile(pkg: string): string | null {
  const usual = `/usr/share/doc/${pkg}/copyright`;
  if (existsSync(usual)) return usual;
  const listed = spawnSync('dpkg', ['-L', pkg], { encoding: 'utf8' }).stdout.split('\n');
  return listed.find((file) => file.endsWith('/copyright') && existsSync(file)) ?? null;
}

function describeInstalled(pkgs: string[]): PackageEntry[] {
  if (!pkgs.length) return [];
  const rows = run('dpkg-query', ['-W', '-f', '${Package}\t${Version}\t${Homepage}\n', ...pkgs]).trim().split('\n');
  return rows.map((row) => {
    const [name, version, homepage] = row.split('\t') as [string, string, string];
    const file = copyrightFile(name);
    const text = file ? readFileSync(file, 'utf8') : '';
    return { name, version, license: copyrightLicense(text), url: homepage, ecosystem: 'debian', texts: text ? [text] : [] };
  });
}

/** The cmark-gfm source package the engine is built from (unpacked by scripts/fetch-cmark.sh). */
function describeCmark(repoRoot: string): PackageEntry {
  const thirdParty = path.join(repoRoot, 'build', 'third_party');
  const tree = existsSync(thirdParty) ? readdirSync(thirdParty).find((name) => name.startsWith('cmark-gfm-')) : undefined;
  if (!tree) throw new Error('licence list: the cmark-gfm sources are missing (build the engine first: make wasm)');
  const debian = path.join(thirdParty, tree, 'debian');
  const version = /\(([^)]+)\)/.exec(readFileSync(path.join(debian, 'changelog'), 'utf8'))?.[1] ?? '';
  const homepage = /^Homepage:\s*(\S+)/m.exec(readFileSync(path.join(debian, 'control'), 'utf8'))?.[1] ?? '';
  const text = readFileSync(path.join(debian, 'copyright'), 'utf8');
  return { name: 'cmark-gfm', version, license: copyrightLicense(text), url: homepage, ecosystem: 'debian', texts: [text] };
}

/** Every Debian package of the host: linked libraries and compiled-in code. */
export function debianPackages(repoRoot: string): PackageEntry[] {
  const libraries = linkedLibraryNames(hostPkgConfigModules(repoRoot)).map((name) => {
    const file = libraryFile(name);
    if (!file) throw new Error(`licence list: no shared library for -l${name}`);
    return file;
  });
  const tools = COMPILED_IN_TOOLS.map((tool) => realpathSync(run('sh', ['-c', `command -v ${tool}`]).trim()));
  const files = [...libraries, ...COMPILED_IN_FILES, ...tools];
  const owners = owningPackages(files);
  return [...describeInstalled([...owners].sort()), describeCmark(repoRoot)];
}
