#!/usr/bin/env bash
# A sanitizer report fails the sanitizer run. The faulty child is started
# through scripts/sanitized-run exactly as scripts/test --sanitize starts
# ctest, by a command that stands for a test passing whatever its program
# did: the child's output is thrown away, as a pipe nobody reads would lose
# it, and its exit status is only noted. Each fault, in the child's own code
# or in the library it loads, must end the child with the sanitizers' exit
# status, leave one report in the run's folder, and fail the run, which
# names that file; the user's own sanitizer options must not change that. A
# clean end leaves nothing and passes, whatever an earlier run left, and a
# command that fails keeps its own status.
# Usage: sanitizer_report_test.sh SOURCE_DIR FAULTY_CHILD FOLDER
set -uo pipefail
run="$1/scripts/sanitized-run"
child="$2"
runs="$3"
rm -rf "$runs"
mkdir -p "$runs"
exit_code=86

failures=0
fail() {
  echo "FAILED ($fault, $options options): $*"
  failures=$((failures + 1))
}

# Options a user may have set for a run of their own, each against the run:
# another exit status, and reports on standard error.
contrary="exitcode=23:log_path=stderr"

# fault, the exit status it must end with, the function its report must
# name in its trace under the default options, what the report must say
cases=(
  "none              0          -                                   -"
  "leak              $exit_code LeakThroughCodeWithoutFramePointers ERROR: LeakSanitizer: detected memory leaks"
  "freed             $exit_code main                                ERROR: AddressSanitizer: heap-use-after-free"
  "undefined         $exit_code main                                runtime error: signed integer overflow"
  "library-freed     $exit_code FaultyLibraryReadFreed              ERROR: AddressSanitizer: heap-use-after-free"
  "library-undefined $exit_code FaultyLibraryOverflow               runtime error: signed integer overflow"
)
for options in default contrary; do
  for row in "${cases[@]}"; do
    read -r fault expected function said <<<"$row"
    folder="$runs/$options/$fault"
    noted="$runs/$options/$fault.status"
    # What an earlier run left there is not this run's.
    mkdir -p "$folder"
    echo "an earlier run's report" >"$folder/report.earlier.1"
    (
      if [ "$options" = contrary ]; then
        export ASAN_OPTIONS="$contrary" UBSAN_OPTIONS="$contrary" LSAN_OPTIONS="$contrary"
      fi
      "$run" "$folder" bash -c '"$1" "$2" >/dev/null 2>&1; echo $? > "$0"' "$noted" "$child" "$fault"
    ) >"$runs/$options/$fault.check" 2>&1
    checked=$?
    check=$(cat "$runs/$options/$fault.check")
    status=$(cat "$noted" 2>/dev/null)
    reports=("$folder"/*)
    [ "$status" = "$expected" ] || fail "the child ended with ${status:-nothing}, not $expected"
    if [ "$said" = "-" ]; then
      [ "$checked" -eq 0 ] || fail "the run failed without reports: $check"
      [ ! -e "${reports[0]}" ] || fail "left ${reports[*]}"
      continue
    fi
    [ "$checked" -eq 1 ] || fail "the run ended with $checked, not 1: $check"
    if [ "$options" = default ]; then
      echo "The run with the fault \"$fault\" fails, its check says:"
      echo "$check"
    fi
    if [ ${#reports[@]} -ne 1 ] || [ ! -f "${reports[0]}" ]; then
      fail "left not one report but: ${reports[*]}"
      continue
    fi
    case "${reports[0]##*/}" in
      "report.${child##*/}."*) ;;
      *) fail "the report is not named after the program: ${reports[0]}" ;;
    esac
    grep -qF "$said" "${reports[0]}" || fail "the report does not say \"$said\": $(head -n 5 "${reports[0]}")"
    if [ "$options" = default ]; then
      grep -qE "#[0-9]+ .* in $function[ (]" "${reports[0]}" ||
        fail "the report's trace does not reach $function: $(head -n 8 "${reports[0]}")"
    fi
    grep -qxF "  ${reports[0]}" <<<"$check" || fail "the run does not name ${reports[0]}"
    grep -qF "$said" <<<"$check" || fail "the run does not show the start of the report"
  done
done

# A command that fails keeps its own status, reports or not: ctest's word
# on failed tests is not turned into the run's 1.
fault="freed" options="default"
"$run" "$runs/failing" "$child" freed >/dev/null 2>&1
checked=$?
[ "$checked" -eq "$exit_code" ] || fail "a failing command's run ended with $checked, not $exit_code"

if [ "$failures" -eq 0 ]; then echo "Every report failed the run, naming its file."; fi
[ "$failures" -eq 0 ]
