#!/usr/bin/env bash
# What an edit costs to build: for each file named (by default the core headers and
# sources below), the steps a build would run after that file changed, split into
# compiles, links and other steps (moc, QML type registration, QML compilation, ...),
# then the full build's summed step time as the build folder's .ninja_log records it.
#
#   scripts/build-cost.sh [--run] [build folder] [file ...]     (files relative to the sources)
#
# With --run, each touch is also built for real and the steps ninja ran are counted: fewer
# than the dry run's where moc, the QML type registration or qmlcachegen wrote the same output
# again and ninja skipped what follows from it. Compiles may come from the compiler cache;
# the count is of steps all the same. The build is left up to date.
#
# The build folder must be an up-to-date Ninja build; it may be of another checkout (its
# sources are the ones its CMakeCache.txt names). Each file is only touched for a dry run
# (and, with --run, a build) and gets its modification time back, so the build is left as
# up to date as it was.
#
# A plain `ninja -n` after a touch only shows CMake's glob check ("Re-checking globbed
# directories... Re-running CMake"): ninja cannot know in a dry run that the check will
# find nothing new, so it stops at regenerating the build. Here the check runs for real
# first, and the dry runs read a copy of the build's rules without the regeneration step,
# which is sound only while that check is clean, as it has just been found to be.
set -euo pipefail

run=0
if [ "${1:-}" = "--run" ]; then
  run=1
  shift
fi
build=${1:-build}
shift || true
files=("$@")
if [ ${#files[@]} -eq 0 ]; then
  files=(model/DayFigures.h store/Entities.h model/DayFigures.cpp store/FoodActions.cpp)
fi

build=$(cd "$build" && pwd)
[ -f "$build/build.ninja" ] || { echo "$build is not a Ninja build folder" >&2; exit 2; }
src=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
[ -d "$src" ] || { echo "no source folder named in $build/CMakeCache.txt" >&2; exit 2; }
for f in "${files[@]}"; do
  [ -f "$src/$f" ] || { echo "no file $src/$f" >&2; exit 2; }
done

# The glob check, for real: it only marks the build for regeneration when a globbed
# folder gained or lost a file, and says so.
if cmake -P "$build/CMakeFiles/VerifyGlobs.cmake" 2>&1 | grep -q "GLOB mismatch"; then
  echo "A source was added or removed since $build was generated: build it first." >&2
  exit 1
fi
# CMake's own inputs (the CMakeLists.txt files, ...) older than the generated build.
stale=$(ninja -C "$build" -t query build.ninja | sed -nE 's/^    (\|\|? )?//p' |
  while read -r input; do
    case "$input" in *cmake.verify_globs) continue ;; esac
    path=$input
    [ "${path#/}" = "$path" ] && path="$build/$path"
    if [ -e "$path" ] && [ "$path" -nt "$build/build.ninja" ]; then echo "$input"; fi
  done)
if [ -n "$stale" ]; then
  echo "CMake's inputs changed since $build was generated ($(echo "$stale" | head -1), ...): build it first." >&2
  exit 1
fi

rules="$build/CMakeFiles/build-cost.ninja"
ref=$(mktemp)
touched=""
cleanup() {
  if [ -n "$touched" ]; then touch -r "$ref" "$touched"; fi
  rm -f "$rules" "$ref"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
# build.ninja without the edge that regenerates it.
awk '/^build build\.ninja: RERUN_CMAKE/ { skip = 1; next } skip && /^  / { next } { skip = 0; print }' \
  "$build/build.ninja" >"$rules"

dry_run() { ninja -C "$build" -f CMakeFiles/build-cost.ninja -n 2>&1; }
# Steps by kind, from the descriptions ninja prints ("[3/40] Building CXX object ...").
count() {
  awk '/^\[[0-9]+\/[0-9]+\] / {
         sub(/^\[[0-9]+\/[0-9]+\] /, "")
         if ($0 ~ /^Building CXX (object|precompiled header)/) c++
         else if ($0 ~ /^Linking /) l++
         else o++
       }
       END { printf "%5d steps: %4d compiles, %4d links, %4d other\n", c + l + o, c, l, o }'
}

pending=$(dry_run | count)
case "$pending" in
  *" 0 steps"*) ;;
  *) echo "$build is not up to date ($pending): build it first." >&2; exit 1 ;;
esac

echo "Build folder: $build (sources: $src)"
if [ $run = 1 ]; then
  echo "A change to each file rebuilds (dry run, then built):"
else
  echo "A change to each file rebuilds (dry run):"
fi
for f in "${files[@]}"; do
  touch -r "$src/$f" "$ref"
  touched="$src/$f"
  touch "$src/$f"
  printf '  %-28s %s\n' "$f" "$(dry_run | count)"
  if [ $run = 1 ]; then
    # Built with the touch's time, then given the old one back: every output is newer than
    # the file either way, so the build stays up to date.
    ran=$(ninja -C "$build" -f CMakeFiles/build-cost.ninja 2>&1) || { echo "$ran" | tail -20 >&2; exit 1; }
    printf '  %-28s %s (built)\n' "" "$(echo "$ran" | count)"
  fi
  touch -r "$ref" "$src/$f"
  touched=""
done

# The full build's summed step time: every step's last run as .ninja_log records it
# (a step with several outputs is one line per output there, counted once), for the
# steps the build has now. After a clean build this is that build's; an incremental
# build since replaces the times of the steps it ran.
ninja -C "$build" -t targets all | sed -n 's/^\(.*\): \([A-Za-z_0-9]*\)$/\1 \2/p' >"$ref.targets"
awk '
  FNR == NR { rule[$1] = $2; next }
  FNR == 1 { next }
  { last[$4] = $1 " " $2 " " $5 }
  END {
    for (out in last) {
      if (!(out in rule) || rule[out] == "phony") continue
      if (seen[last[out]]++) continue
      split(last[out], t, " ")
      ms = t[2] - t[1]
      r = rule[out]
      if (r ~ /^CXX_COMPILER/) { c += ms; nc++ }
      else if (r ~ /LINKER/) { l += ms; nl++ }
      else { o += ms; no++ }
    }
    printf "Full build, summed step time (.ninja_log): %.1f min over %d steps\n", (c + l + o) / 60000, nc + nl + no
    printf "  compiles %.1f min (%d), links %.1f min (%d), other %.1f min (%d)\n",
      c / 60000, nc, l / 60000, nl, o / 60000, no
  }' "$ref.targets" "$build/.ninja_log"
rm -f "$ref.targets"
