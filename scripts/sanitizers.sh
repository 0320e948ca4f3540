# Sourced by scripts/test and by the test of the check itself
# (tests/scripts/sanitizer_report_test.sh): how a sanitizer run hears from
# every program it starts. A report can get lost on its way: the program was
# to fail anyway, nobody looks at its exit status, or its standard error is
# a pipe nobody reads. So every program writes its reports into one folder
# of the run, and the run looks into it at the end.

# The exit status a sanitizer ends a program with. No program of the suite
# or of its tests ends with it: they use 0, 1 and 2, a shell 126 and up,
# so a tool expected to fail with 1 cannot pass with a report.
sanitizer_exit_code=86

# This folder, for the suppressions beside this file.
sanitizer_scripts="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

# sanitizer_options FOLDER: every program started from here on writes its
# sanitizer reports into FOLDER, as report.<program>.<process id>, and ends
# with sanitizer_exit_code after one. The user's own options stay, and win
# over how this run traces allocations and which leaks it passes over; the
# folder and the exit status are always the run's.
sanitizer_options() {
  local ours="exitcode=$sanitizer_exit_code:log_path='$1/report':log_exe_name=1"
  # Allocations are traced in full, through Qt's own code too, which the
  # quick way cannot follow: a report then shows where a block came from,
  # and the suppressions can tell Qt's own blocks from ours.
  export ASAN_OPTIONS="fast_unwind_on_malloc=0:${ASAN_OPTIONS:-detect_leaks=1}:$ours"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}:$ours"
  # LeakSanitizer reads ASAN_OPTIONS first; its own, when the user has set
  # some, would otherwise have the last word. Its table of suppressions
  # used would be a report of its own.
  export LSAN_OPTIONS="suppressions='$sanitizer_scripts/leak-suppressions.txt':print_suppressions=0:${LSAN_OPTIONS:+$LSAN_OPTIONS:}$ours"
}

# sanitizer_reports FOLDER: succeeds quietly when FOLDER holds no report;
# otherwise shows the start of each, names them all and fails.
sanitizer_reports() {
  local folder="$1" report
  local found=()
  for report in "$folder"/*; do
    if [ -f "$report" ]; then found+=("$report"); fi
  done
  if [ ${#found[@]} -eq 0 ]; then return 0; fi
  for report in "${found[@]}"; do
    echo "==== $report"
    head -n 30 "$report"
    echo
  done
  echo "FAILED: ${#found[@]} sanitizer report(s) from the programs of this run:"
  printf '  %s\n' "${found[@]}"
  return 1
}
