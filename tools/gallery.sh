#!/usr/bin/env bash
# Regenerates the pictures the README shows: builds, runs each program under
# a private virtual X server with the steps of its entry in
# programs/programs.list, writes the pictures into docs/, and rewrites the
# README's table and gallery from the list.
#
#   tools/gallery.sh [program ...]     every program, or only those named
#   tools/gallery.sh --binary <gallery> --out <folder> [program ...]
#       with a gallery already built, into another folder, README untouched
#       (the gallery test does this)
set -euo pipefail
. "$(dirname "$0")/lib/command.sh"
command_start usage_gallery "$@"
gallery="" out="$root/docs"
while [ $# -gt 0 ]; do
    case $1 in
    --binary | --out)
        [ $# -ge 2 ] && [ -n "$2" ] || usage_error needs_value "$1"
        if [ "$1" = --binary ]; then gallery=$2; else out=$2; fi
        shift 2 ;;
    -h | --help) echo "$usage"; exit 0 ;;
    --) shift; break ;;
    -*) usage_error unknown_option "$1" ;;
    *)
        # Options come before the names: one after them is still an option.
        for word in "$@"; do
            case $word in -*) usage_error unknown_option "$word" ;; esac
        done
        break ;;
    esac
done
names=("$@")
# Without CMake yet, the list's reader asks for all of it at once.
command_packages=(--for for_gallery "${build_packages[@]}" "${test_packages[@]}"
    --no-recommends --for for_gallery_frames "${window_manager_packages[@]}")
. "$root/tools/lib/programs.sh"
[ ${#names[@]} -gt 0 ] || mapfile -t names < <(program_names)
for name in "${names[@]}"; do
    program_known "$name" || { say not_in_list "$name"; exit 2; }
done

if [ -n "$gallery" ] && { [ ! -f "$gallery" ] || [ ! -x "$gallery" ]; }; then
    say edges_no_gallery "$gallery"
    exit 2
fi
# Everything at once, before the build: without root, one line to type.
if [ -z "$gallery" ]; then
    need_packages --for for_gallery "${build_packages[@]}" "${program_packages[@]}" "${test_packages[@]}" \
        --no-recommends --for for_gallery_frames "${window_manager_packages[@]}"
else
    need_packages --no-recommends --for for_gallery_frames "${window_manager_packages[@]}"
fi
if [ -z "$gallery" ]; then
    dir="$root/build/gallery"
    configure_build "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLESSONS_TESTS=ON
    build_in "$dir" --target gallery -j "$(nproc)" >/dev/null
    gallery="$dir/bin/gallery"
fi
mkdir -p "$out"

. "$root/tools/lib/xvfb.sh"
# A small window manager, so that the windows have their frames and titles.
openbox --sm-disable >/dev/null 2>&1 &
openbox_pid=$!
at_exit "kill $openbox_pid 2>/dev/null"

status=0
for name in $(program_names); do
    for wanted in "${names[@]}"; do
        if [ "$wanted" = "$name" ]; then
            run_child "$gallery" "$out" "$name" "$(program_field "$name" gallery)" || status=1
        fi
    done
done
if [ $status -ne 0 ]; then
    say pictures_failed
elif [ "$out" = "$root/docs" ]; then
    cmake_quietly cmake -P "$root/tools/programs.cmake"
    message pictures_done "$out"
fi
exit $status
