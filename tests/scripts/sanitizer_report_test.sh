#!/usr/bin/env bash
# A sanitizer report fails the sanitizer run. The faulty child is started
# with the options scripts/test gives the suite, its output thrown away as a
# pipe nobody reads would lose it; it must end with the sanitizers' own exit
# status and leave its report in the run's folder, and the run's closing
# check must fail naming that file. A clean end leaves nothing and passes.
# Usage: sanitizer_report_test.sh SOURCE_DIR FAULTY_CHILD FOLDER
set -uo pipefail
source "$1/scripts/sanitizers.sh"
child="$2"
runs="$3"
rm -rf "$runs"

failures=0
fail() {
  echo "FAILED ($fault): $*"
  failures=$((failures + 1))
}

# fault, the exit status it must end with, what its report must say
cases=(
  "none      0                    -"
  "leak      $sanitizer_exit_code ERROR: LeakSanitizer: detected memory leaks"
  "freed     $sanitizer_exit_code ERROR: AddressSanitizer: heap-use-after-free"
  "undefined $sanitizer_exit_code runtime error: signed integer overflow"
)
for row in "${cases[@]}"; do
  read -r fault expected said <<<"$row"
  folder="$runs/$fault"
  rm -rf "$folder"
  mkdir -p "$folder"
  (sanitizer_options "$folder" && exec "$child" "$fault") >/dev/null 2>&1
  status=$?
  check=$(sanitizer_reports "$folder")
  checked=$?
  reports=("$folder"/*)
  [ "$status" -eq "$expected" ] || fail "ended with $status, not $expected"
  if [ "$said" = "-" ]; then
    [ "$checked" -eq 0 ] || fail "the check failed a run without reports: $check"
    [ ! -e "${reports[0]}" ] || fail "left ${reports[*]}"
    continue
  fi
  [ "$checked" -ne 0 ] || fail "the check let the run pass"
  echo "The run with the fault \"$fault\" fails, its check says:"
  echo "$check"
  if [ ${#reports[@]} -ne 1 ] || [ ! -f "${reports[0]}" ]; then
    fail "left not one report but: ${reports[*]}"
    continue
  fi
  grep -qF "$said" "${reports[0]}" || fail "the report does not say \"$said\": $(head -n 5 "${reports[0]}")"
  grep -qxF "  ${reports[0]}" <<<"$check" || fail "the check does not name ${reports[0]}"
  grep -qF "$said" <<<"$check" || fail "the check does not show the start of the report"
done

if [ "$failures" -eq 0 ]; then echo "Every report failed the run, naming its file."; fi
[ "$failures" -eq 0 ]
