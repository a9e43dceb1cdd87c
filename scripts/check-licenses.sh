#!/usr/bin/env bash
# Checks the open-source list the interface build wrote: its shape, its order,
# the packages it must and must not name, and that every library the host
# executable needs at run time belongs to a listed Debian package.
# Usage: check-licenses.sh <third-party-licenses.json> <host executable>
set -uo pipefail
LIST=${1:?licence list}
HOST=${2:?host executable}
failures=0

check() {  # description, jq filter that must give true
  if [ "$(jq "$2" "$LIST")" != "true" ]; then
    echo "FAIL: $1" >&2
    failures=$((failures + 1))
  fi
}

check "the file has only texts and packages" 'keys == ["packages", "texts"]'
check "npm packages come first, then debian, both present" \
  '[.packages[].ecosystem] as $e | ($e | index("debian")) as $d | $d != null and $d > 0 and ($e[:$d] | all(. == "npm")) and ($e[$d:] | all(. == "debian"))'
check "each group is sorted by name" \
  'all(("npm", "debian") as $g | [.packages[] | select(.ecosystem == $g) | .name]; . == sort)'
check "every text index points into texts" \
  '(.texts | length) as $n | all(.packages[].texts[]; type == "number" and . == floor and . >= 0 and . < $n)'
check "every text is stored once" '(.texts | length) == (.texts | unique | length)'
check "every package has its fields" \
  'all(.packages[]; (.name | type) == "string" and (.version | type) == "string" and (.license | type) == "string" and (.url | type) == "string" and (.texts | type) == "array")'
for pkg in npm:react npm:mermaid npm:@codemirror/view debian:libwebkit2gtk-4.1-0 debian:cmark-gfm debian:libsodium23 debian:libcurl4; do
  check "$pkg is listed with its licence text" \
    "any(.packages[]; .ecosystem == \"${pkg%%:*}\" and .name == \"${pkg#*:}\" and (.texts | length) > 0)"
done
for pkg in vite vitest playwright-core; do
  check "$pkg, a build tool, is not listed" "all(.packages[]; .name != \"$pkg\")"
done

# Every NEEDED library of the host, through the loader's cache, to its package.
while read -r soname; do
  file=$(ldconfig -p | awk -v s="$soname" '$1 == s && /x86-64/ { print $NF; exit }')
  if [ -z "$file" ]; then
    echo "FAIL: the host needs $soname, which the loader does not know" >&2
    failures=$((failures + 1))
    continue
  fi
  file=$(readlink -f "$file")
  owner=$(dpkg -S "$file" 2>/dev/null || dpkg -S "${file#/usr}" 2>/dev/null)
  pkg=${owner%%:*}
  check "$soname (package ${pkg:-unknown}) is listed" "any(.packages[]; .ecosystem == \"debian\" and .name == \"$pkg\")"
done < <(readelf -d "$HOST" | sed -n 's/.*Shared library: \[\(.*\)\].*/\1/p')

if [ "$failures" -gt 0 ]; then
  echo "$failures check(s) of $LIST failed" >&2
  exit 1
fi
echo "licence list: all checks passed"
