#!/usr/bin/env bash
# Every program of the sanitizer build offers every UndefinedBehaviorSanitizer
# entry point that a library of the build calls, so that a library's report
# takes the program's own runtime and lands in the run's folder. A program
# carries only the parts of that runtime its own code calls; one that lacks
# an entry point would leave the library to the shared runtime, whose
# reports go to standard error.
# Usage: programs_serve_libraries_test.sh BUILD_DIR
set -uo pipefail
build="$1"

programs=()
libraries=()
# CMake's own trial programs are not ours.
while IFS= read -r -d '' file; do
  header=$(readelf -h -l "$file" 2>/dev/null) || continue
  grep -q "Type:.*DYN\|Type:.*EXEC" <<<"$header" || continue
  if grep -q "INTERP" <<<"$header"; then programs+=("$file"); else libraries+=("$file"); fi
done < <(find "$build" -path "$build/CMakeFiles" -prune -o -type f \( -perm -u+x -o -name '*.so' \) -print0)

# ubsan_symbols WHICH FILE: the entry points FILE calls (--undefined-only)
# or offers (--defined-only), a line each.
ubsan_symbols() {
  nm -D "$1" "$2" | awk '$NF ~ /^__ubsan_/ {print $NF}'
}

needed=$(for library in "${libraries[@]}"; do ubsan_symbols --undefined-only "$library"; done | sort -u)
echo "${#programs[@]} programs, ${#libraries[@]} libraries, $(grep -c . <<<"$needed") entry points the libraries call"
if [ ${#programs[@]} -eq 0 ] || [ ${#libraries[@]} -eq 0 ] || [ -z "$needed" ]; then
  echo "FAILED: found nothing to check in $build"
  exit 1
fi

failures=0
for program in "${programs[@]}"; do
  missing=$(comm -23 <(echo "$needed") <(ubsan_symbols --defined-only "$program" | sort -u))
  if [ -n "$missing" ]; then
    echo "FAILED: ${program#"$build"/} does not offer:" $missing
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] && echo "Every program offers them all."
[ "$failures" -eq 0 ]
