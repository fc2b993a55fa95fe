#!/usr/bin/env bash
# Formats our C and C++ sources and headers with the root .clang-format:
#   scripts/format.sh           reformats them in place
#   scripts/format.sh --check   changes nothing; names each file that is not formatted and fails
# The files are those git knows under src/ ptsl/ tests/ bench/ fuzz/ tools/ (tracked, or new and
# not ignored), so build trees and generated code are never touched. CLANG_FORMAT picks the
# binary (default clang-format; the tree is formatted with Debian's clang-format 14).
set -euo pipefail
cd "$(dirname "$0")/.."
cf=${CLANG_FORMAT:-clang-format}
case "${1:-}" in
"") mode=fix ;;
--check) mode=check ;;
*)
  echo "usage: scripts/format.sh [--check]" >&2
  exit 2
  ;;
esac
[ -f .clang-format ] || { echo "format: no .clang-format at $(pwd)" >&2; exit 2; }
if ! command -v "$cf" >/dev/null; then
  echo "format: $cf not found (scripts/setup.sh installs it)" >&2
  exit 2
fi

files=()
while IFS= read -r -d '' f; do
  [ -f "$f" ] && files+=("$f") # a file deleted but not yet staged is still listed
done < <(git ls-files -z --cached --others --exclude-standard -- \
  'src/*' 'ptsl/*' 'tests/*' 'bench/*' 'fuzz/*' 'tools/*' |
  grep -zE '\.(c|cc|cpp|cxx|h|hh|hpp|hxx)$')
((${#files[@]})) || { echo "format: no sources found" >&2; exit 2; }

if [ "$mode" = fix ]; then
  "$cf" -i "${files[@]}"
  echo "format: ${#files[@]} files formatted"
  exit 0
fi

# One clang-format run; each violation is reported as "<file>:<line>:<col>: error: ...".
out=$("$cf" --dry-run --Werror "${files[@]}" 2>&1) && rc=0 || rc=$?
mapfile -t bad < <(printf '%s\n' "$out" |
  sed -nE 's/^(.*):[0-9]+:[0-9]+: error: code should be clang-formatted.*/\1/p' | sort -u)
if ((${#bad[@]})); then
  echo "format: these files are not formatted ($("$cf" --version | head -n 1)):"
  printf '  %s\n' "${bad[@]}"
  echo "format: run 'bash scripts/format.sh' and commit the result"
  exit 1
fi
if [ "$rc" -ne 0 ]; then
  printf '%s\n' "$out" >&2
  echo "format: $cf failed" >&2
  exit 2
fi
echo "format: ${#files[@]} files formatted correctly"
