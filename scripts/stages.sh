# The test command's stages: each runs in a subshell of its own with its output in a log, counts
# its tests and its time, and the summary at the end says what ran, what passed and how long it
# took. Sourced by test.sh (and by the test of the scripts, which runs stages of its own).
#
#   stages_begin LOG_DIR
#   run_stage NAME FUNCTION [ARGUMENTS...]        runs it now, its output on the terminal too
#   start_stage NAME FUNCTION [ARGUMENTS...]      runs it beside what follows, output in its log
#   wait_stage NAME                               waits for it, then shows its log
#   skip_stage NAME WHY                           prints "SKIPPED: WHY" and shows it in the summary
#   stages_summary [NAME...]                      a line per stage (in this order) and the total;
#                                                 fails unless every stage ran and passed
#
# Inside a stage: `step LABEL COMMAND...` times a command (wall and processor time), `run_ctest`
# runs CTest and counts its tests, `count_tests TESTS PASSED FAILED SKIPPED` adds counts of a
# stage's own checks.
# shellcheck shell=bash

stages_begin() {
  stage_logs=$1
  mkdir -p "$stage_logs"
  rm -f "$stage_logs"/*
  stage_names=()
  stages_started_at=$(now)
  declare -gA stage_pids=() stage_started=()
}

now() { echo "${EPOCHREALTIME/./}"; } # microseconds

# Processor time, in hundredths of a second, of the children this subshell has waited for.
children_cpu() {
  local stat
  read -r stat <"/proc/$BASHPID/stat"
  read -ra stat <<<"${stat##*) }"
  children_cpu_ticks=$((stat[13] + stat[14]))
}
# Processor time of this subshell itself and its children.
own_cpu() {
  local stat
  read -r stat <"/proc/$BASHPID/stat"
  read -ra stat <<<"${stat##*) }"
  own_cpu_ticks=$((stat[11] + stat[12] + stat[13] + stat[14]))
}

# step LABEL COMMAND...: runs the command and prints how long it took, on the clock and on the
# processors (what a shared machine's load does not stretch).
step() {
  local label=$1 started status
  shift
  children_cpu
  local cpu_before=$children_cpu_ticks
  started=$(now)
  "$@"
  status=$?
  children_cpu
  printf -- '-- %s %s: %d s, cpu %d s%s\n' "$current_stage" "$label" \
    $((($(now) - started + 500000) / 1000000)) $(((children_cpu_ticks - cpu_before + 50) / 100)) \
    "$([ "$status" -eq 0 ] || echo ", status $status")" | tee -a "$stage_logs/steps.txt"
  return "$status"
}

count_tests() {
  local file=$stage_logs/$current_stage.counts tests=0 passed=0 failed=0 skipped=0
  [ -f "$file" ] && read -r tests passed failed skipped <"$file"
  echo "$((tests + $1)) $((passed + $2)) $((failed + $3)) $((skipped + $4))" >"$file"
}

# run_ctest BUILD_DIR [CTEST OPTIONS...]: a stage without tests is a failure, never a pass.
run_ctest() {
  local build=$1 report status tests failures disabled skipped
  shift
  report=$stage_logs/$current_stage-$(date +%s%N).xml
  ctest --test-dir "$build" --no-tests=error --output-on-failure --output-junit "$report" "$@"
  status=$?
  if [ -f "$report" ]; then
    read -r tests failures disabled skipped < <(
      sed -n '/<testsuite/,/>/p' "$report" | tr -s ' \t\n' ' ' |
        sed 's/.*tests="\([0-9]*\)".*failures="\([0-9]*\)".*disabled="\([0-9]*\)".*skipped="\([0-9]*\)".*/\1 \2 \3 \4/')
    count_tests "$tests" $((tests - failures - disabled - skipped)) "$failures" $((disabled + skipped))
  fi
  return "$status"
}

stage_body() {
  local name=$1
  shift
  current_stage=$name
  set -o pipefail
  "$@"
  local status=$?
  own_cpu
  echo "$status $own_cpu_ticks $(now)" >"$stage_logs/$name.result"
  return "$status"
}

run_stage() {
  local name=$1
  shift
  stage_names+=("$name")
  stage_started[$name]=$(now)
  echo "== $name"
  (stage_body "$name" "$@") 2>&1 | tee "$stage_logs/$name.log"
  stage_finished "$name"
}

start_stage() {
  local name=$1
  shift
  stage_names+=("$name")
  stage_started[$name]=$(now)
  echo "== $name: started beside the stages that follow (log: $stage_logs/$name.log)"
  (stage_body "$name" "$@") >"$stage_logs/$name.log" 2>&1 &
  stage_pids[$name]=$!
}

wait_stage() {
  local name=$1
  wait "${stage_pids[$name]}"
  echo "== $name (ran beside the stages before)"
  cat "$stage_logs/$name.log"
  stage_finished "$name"
}

stage_finished() {
  local name=$1 status=1 cpu=0 ended
  ended=$(now)
  [ -f "$stage_logs/$name.result" ] && read -r status cpu ended <"$stage_logs/$name.result"
  echo "$status $(((ended - stage_started[$name] + 500000) / 1000000)) $(((cpu + 50) / 100))" \
    >"$stage_logs/$name.result"
}

skip_stage() {
  local name=$1 why=$2
  stage_names+=("$name")
  echo "== $name"
  echo "SKIPPED: $why"
  echo "skipped 0 0 $why" >"$stage_logs/$name.result"
}

stages_summary() {
  local name status seconds cpu why result tests passed failed skipped
  local total=(0 0 0 0 0) problems=() skips=()
  [ $# -gt 0 ] || set -- "${stage_names[@]}"
  echo
  echo "== Summary"
  printf '%-12s %-8s %6s %6s %6s %7s %7s %6s\n' stage result tests passed failed skipped seconds cpu
  for name in "$@"; do
    tests=0 passed=0 failed=0 skipped=0
    [ -f "$stage_logs/$name.counts" ] && read -r tests passed failed skipped <"$stage_logs/$name.counts"
    read -r status seconds cpu why <"$stage_logs/$name.result"
    if [ "$status" = skipped ]; then
      result=SKIPPED
      skips+=("$name ($why)")
    elif [ "$status" -eq 0 ] && [ "$failed" -eq 0 ]; then
      result=passed
    else
      result=FAILED
      problems+=("$name")
    fi
    printf '%-12s %-8s %6d %6d %6d %7d %7d %6d\n' "$name" "$result" "$tests" "$passed" "$failed" \
      "$skipped" "$seconds" "$cpu"
    total=($((total[0] + tests)) $((total[1] + passed)) $((total[2] + failed))
      $((total[3] + skipped)) $((total[4] + cpu)))
  done
  result=passed
  [ ${#skips[@]} -eq 0 ] || result=PARTIAL
  [ ${#problems[@]} -eq 0 ] || result=FAILED
  printf '%-12s %-8s %6d %6d %6d %7d %7d %6d\n' total "$result" "${total[@]:0:4}" \
    $((($(now) - stages_started_at + 500000) / 1000000)) "${total[4]}"
  if [ ${#problems[@]} -gt 0 ]; then
    echo "FAILED: ${problems[*]} (logs in $stage_logs)"
    return 1
  fi
  if [ "${stages_listing:-0}" = 1 ]; then
    echo "Listed the tests; none was built or run."
    return 0
  fi
  if [ ${#skips[@]} -gt 0 ]; then
    echo "No test failed, but not every stage ran: skipped ${skips[*]}."
    return 0
  fi
  echo "All tests passed."
}
