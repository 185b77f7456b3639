# shellcheck shell=bash disable=SC2034  # its variables are read by the scripts that source it
# Shared by the scripts in scripts/rig: where the rig keeps its state, how to tell it is up, how
# screens are laid out. Sourced, not run.

rig_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
rig_repo=$(cd "$rig_here/../.." && pwd)
rig_dir=${BRIMLET_RIG_DIR:-$rig_repo/build/rig}
mkdir -p "$rig_dir"
rig_dir=$(cd "$rig_dir" && pwd)

rig_env=$rig_dir/env                     # what other scripts source
rig_prefix=$rig_dir/prefix               # kept across down/up: making it is the slow part
rig_tool=$rig_dir/tools/rig_tool.exe     # built by rig_build_tool from tests/fixtures, no CMake needed
rig_screens_file=$rig_dir/screens        # the screen set last applied, one output a line
rig_outputs=8                            # DUMMY0..DUMMY7
rig_prefix_recipe=2                      # bump when rig_make_prefix changes what it sets
rig_default_screens=("1920x1080+0+0*")
rig_failed_dir=$rig_dir/failed           # the logs of failed starts, newest kept

rig_log() { echo "rig: $*" >&2; }
# rig_failure keeps the reason for scripts/rig/up, which files it with the logs of a failed start.
rig_die() { rig_failure=$*; echo "rig: $*" >&2; exit 1; }

# Serialises up/down/screens (and wine-exec's first up) across processes: CTest runs tests in
# parallel, and several of them may find the rig down at once.
rig_lock() {
  exec 9>"$rig_dir/lock"
  flock -w 300 9 || rig_die "another rig script holds $rig_dir/lock"
}

# Polls COMMAND every 50 ms until it succeeds, or fails once SECONDS have passed. A cap on time,
# not on tries: under load every try takes longer, and a count of them says nothing.
rig_wait_for() {
  local deadline=$((${EPOCHREALTIME//[!0-9]/} + $1 * 1000000))
  shift
  until "$@"; do
    ((${EPOCHREALTIME//[!0-9]/} < deadline)) || return 1
    sleep 0.05
  done
}

# Prints when process PID started (clock ticks since boot); fails when it is gone or a zombie.
# A pid may be reused; a pid with its start time names one process, from fork through exec.
rig_proc_start() {
  local stat
  local -a fields
  { read -r stat <"/proc/$1/stat"; } 2>/dev/null || return 1
  # The command name, in parentheses, may itself hold spaces and parentheses.
  read -ra fields <<<"${stat##*) }"
  [[ ${fields[0]} != [ZX] && -n ${fields[19]-} ]] || return 1
  echo "${fields[19]}"
}

# Starts COMMAND in a session of its own, so that it outlives the caller, and records it under
# NAME as "PID START". setsid forks (and exits at once, its child's pid unknown) only when it
# leads its process group; a background job of a shell without job control never does, so $! is
# COMMAND itself. Its stdin is /dev/null, its output goes to LOG, and it never holds the rig lock.
rig_start_detached() {
  local name=$1 log=$2 pid start
  shift 2
  [[ $- != *m* ]] || rig_die "job control is on: setsid would fork, and $name's pid be unknown"
  # Emptied here, not by the child: a caller reading LOG at once must not see the last run's.
  : >"$log"
  setsid "$@" </dev/null >"$log" 2>&1 9>&- &
  pid=$!
  start=$(rig_proc_start "$pid") || start=gone
  echo "$pid $start" >"$rig_dir/$name.pid"
}

# The pid recorded under NAME (empty when none is).
rig_recorded_pid() {
  local pid=
  { read -r pid _ <"$rig_dir/$1.pid"; } 2>/dev/null || true
  if [[ $pid =~ ^[0-9]+$ ]]; then echo "$pid"; fi
}

# True while the process recorded under NAME runs (a zombie does not). Its pid and start time
# must match: the name it runs under changes at exec, which may not have happened yet. A record
# of an older rig holds no start time; that process is known by WORD in its command line.
rig_pid_alive() {
  local file=$rig_dir/$1.pid pid="" start="" now cmdline
  { read -r pid start <"$file"; } 2>/dev/null
  [[ $pid =~ ^[0-9]+$ ]] || return 1
  now=$(rig_proc_start "$pid") || return 1
  # Explicit statuses: a bare return in a trap (up's EXIT trap calls this) returns the status
  # the trap began with.
  if [[ -n $start ]]; then
    if [[ $now == "$start" ]]; then return 0; fi
    return 1
  fi
  { cmdline=$(tr '\0' ' ' <"/proc/$pid/cmdline"); } 2>/dev/null || return 1
  [[ $cmdline == *"$2"* ]]
}
rig_pid_gone() { ! rig_pid_alive "$@"; }

# Cheap enough for every wine-exec call: only looks at /proc.
rig_healthy() {
  [[ -s $rig_env ]] && rig_pid_alive xorg Xorg && rig_pid_alive keepalive keep-alive
}

rig_wine_env() {
  export WINEPREFIX=$rig_prefix
  export WINEDEBUG=-all
  # No Mono/Gecko install prompts; no menu entries written into the user's home.
  export WINEDLLOVERRIDES='mscoree,mshtml=;winemenubuilder.exe=d'
}

rig_wine() { wine "$@" </dev/null; }

# Starts the keep-alive Wine program, which holds the rig's Wine session (and its view of the
# screens) open between the programs the tests run.
rig_keepalive_settled() {
  grep -q 'keep-alive: ready' "$rig_dir/keepalive.log" || rig_pid_gone keepalive keep-alive
}
rig_start_keepalive() {
  rig_wine_env
  rig_start_detached keepalive "$rig_dir/keepalive.log" wine "$rig_tool" keep-alive
  rig_wait_for 60 rig_keepalive_settled || true
  grep -q 'keep-alive: ready' "$rig_dir/keepalive.log" && return 0
  if rig_pid_alive keepalive keep-alive; then
    rig_die "the keep-alive was not ready within 60 s; see $rig_dir/keepalive.log"
  fi
  rig_die "the keep-alive ended before it was ready; see $rig_dir/keepalive.log"
}

# Ends every Wine program of the rig and starts a new Wine session on the same display.
rig_new_wine_session() {
  if rig_pid_alive keepalive keep-alive; then kill "$(rig_recorded_pid keepalive)" 2>/dev/null || true; fi
  wineserver -k 2>/dev/null || true
  wineserver -w 2>/dev/null || true
  rig_start_keepalive
}

# Runs the rig tool with a wall-clock cap. Measured here: now and then (most often under heavy
# load, and in the first session on a new prefix) Wine stops following changes of screens, and
# every program that then asks for the monitors waits for good, as would every test after it. So
# a call that hangs replaces the whole Wine session and fails: the test that changed the screens
# fails with it (ending the session ends that test's process too), and the tests after it run on
# the new session.
rig_tool_run() {
  local status=0
  timeout -k 5 30 wine "$rig_tool" "$@" </dev/null || status=$?
  if ((status == 124 || status == 137)); then
    rig_log "rig_tool $1 hung: Wine no longer follows the screens; starting a new Wine session"
    rig_new_wine_session
  fi
  return "$status"
}

rig_windows_path() { local p=$1; echo "Z:${p//\//\\}"; }

# Ends whatever the recorded pids and the rig's prefix still run; leaves files alone.
rig_stop_recorded() {
  if rig_pid_alive keepalive keep-alive; then kill "$(rig_recorded_pid keepalive)" 2>/dev/null || true; fi
  if [[ -d $rig_prefix ]]; then WINEPREFIX=$rig_prefix wineserver -k 2>/dev/null || true; fi
  if rig_pid_alive xorg Xorg; then
    local pid
    pid=$(rig_recorded_pid xorg)
    kill "$pid" 2>/dev/null || true
    if ! rig_wait_for 10 rig_pid_gone xorg Xorg; then
      kill -KILL "$pid" 2>/dev/null || true
      rig_wait_for 10 rig_pid_gone xorg Xorg || rig_log "Xorg (pid $pid) outlived SIGKILL"
    fi
  fi
  rm -f "$rig_dir/keepalive.pid" "$rig_dir/xorg.pid" "$rig_env"
}

# ---- the rig tool -----------------------------------------------------------------------------
# Built straight from tests/fixtures, so the rig needs no CMake build; built again when its
# sources change, so a rig that stays up across a checkout's changes has the tool they need.
rig_build_tool() {
  local src=$rig_repo/tests/fixtures out=$rig_dir/tools compiler=x86_64-w64-mingw32-g++-posix
  local -a sources=("$src"/rig_tools/*.cpp "$src"/common/*.cpp)
  local stamp
  stamp=$(cat "${sources[@]}" "$src"/rig_tools/*.h "$src"/common/*.h | sha256sum | cut -d' ' -f1)
  [[ -x $rig_tool && $(cat "$out/stamp" 2>/dev/null) == "$stamp" ]] && return 0
  # The rig may be up and running the old tool: the new one takes its place in one rename.
  rm -rf "$out/obj" "$out/stamp" && mkdir -p "$out/obj"
  local -a pids=() objects=()
  local i=0
  for source in "${sources[@]}"; do
    objects+=("$out/obj/$i.o")
    "$compiler" -std=c++20 -O1 -Wall -Wextra -DUNICODE -D_UNICODE -DWIN32_LEAN_AND_MEAN -DNOMINMAX \
      -D_WIN32_WINNT=0x0A00 -I"$src/common" \
      -c "$source" -o "$out/obj/$i.o" &
    pids+=($!)
    i=$((i + 1))
  done
  # Explicit failures: callers run this under `||`, where errexit does not apply.
  local failed=
  for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
  [[ -z $failed ]] || return 1
  "$compiler" -static "${objects[@]}" -luser32 -lgdi32 -lshell32 -o "$rig_tool.new" || return 1
  mv -f "$rig_tool.new" "$rig_tool"
  echo "$stamp" >"$out/stamp"
}

# ---- screens ---------------------------------------------------------------------------------
# A screen is "WxH+X+Y" with an optional "*" for primary, in Windows virtual-screen coordinates
# (the primary's top-left is 0,0, as Windows always has it). X has no negative positions, so the
# screens that are on are shifted until their bounding box starts at 0,0 in X; Wine moves the
# origin back to the primary's top-left. (Left with a gap at the top-left, Wine itself moves the
# X outputs, and the work area set for the old places would no longer fit.)
# rig_screens_file holds one line per output:
#   OUTPUT W H WIN_X WIN_Y PRIMARY(0|1) STATE(on|off)

# Parses screen descriptions into rig_screens_file content on stdout; dies on a bad one.
rig_plan_screens() {
  local specs=("$@") i count=${#@} primaries=0 primary_index=-1
  ((count >= 1)) || rig_die "screens: name at least one screen"
  ((count <= rig_outputs)) || rig_die "screens: at most $rig_outputs screens"
  local -a w h x y
  for ((i = 0; i < count; i++)); do
    [[ ${specs[i]} =~ ^([0-9]+)x([0-9]+)([+-][0-9]+)([+-][0-9]+)(\*?)$ ]] ||
      rig_die "screens: '${specs[i]}' is not WxH+X+Y[*] (e.g. 1280x1024-1280+100)"
    w[i]=${BASH_REMATCH[1]} h[i]=${BASH_REMATCH[2]}
    x[i]=$((BASH_REMATCH[3])) y[i]=$((BASH_REMATCH[4]))
    if [[ -n ${BASH_REMATCH[5]} ]]; then primaries=$((primaries + 1)) primary_index=$i; fi
  done
  ((primaries <= 1)) || rig_die "screens: more than one primary (*)"
  if ((primary_index < 0)); then
    for ((i = 0; i < count; i++)); do ((x[i] == 0 && y[i] == 0)) && primary_index=$i && break; done
  fi
  ((primary_index >= 0)) || rig_die "screens: mark a primary with * (or put one at +0+0)"
  ((x[primary_index] == 0 && y[primary_index] == 0)) ||
    rig_die "screens: the primary must be at +0+0 (Windows puts it there)"
  for ((i = 0; i < rig_outputs; i++)); do
    if ((i < count)); then
      echo "DUMMY$i ${w[i]} ${h[i]} ${x[i]} ${y[i]} $((i == primary_index ? 1 : 0)) on"
    else
      echo "DUMMY$i 0 0 0 0 0 off"
    fi
  done
}

# Makes X match a plan (rig_screens_file content on stdin). WORKAREA is "x,y,w,h" in Windows
# coordinates, or "" for the bounding box of the screens that are on (every work area is then
# its whole screen). Writes what Wine must then report to screens.expected, and sets
# rig_plan_unchanged when the outputs stay as they were (only the work area may have changed).
rig_apply_plan() {
  local workarea=$1 plan output w h wx wy primary state
  plan=$(cat)
  local box_l='' box_t='' box_r='' box_b=''
  while read -r output w h wx wy primary state; do
    [[ $state == on ]] || continue
    if [[ -z $box_l ]] || ((wx < box_l)); then box_l=$wx; fi
    if [[ -z $box_t ]] || ((wy < box_t)); then box_t=$wy; fi
    if [[ -z $box_r ]] || ((wx + w > box_r)); then box_r=$((wx + w)); fi
    if [[ -z $box_b ]] || ((wy + h > box_b)); then box_b=$((wy + h)); fi
  done <<<"$plan"
  [[ -n $box_l ]] || rig_die "screens: no screen would be on"
  # X position = Windows position - (box_l, box_t); the primary sits at 0,0 in Windows.
  local origin_x=$((-box_l)) origin_y=$((-box_t)) fb_w=$((box_r - box_l)) fb_h=$((box_b - box_t))
  ((fb_w <= 8192 && fb_h <= 4096)) || rig_die "screens: the set spans ${fb_w}x${fb_h}, more than 8192x4096"

  local work_l work_t work_w work_h
  if [[ -z $workarea ]]; then
    work_l=$box_l work_t=$box_t work_w=$((box_r - box_l)) work_h=$((box_b - box_t))
  elif [[ $workarea =~ ^(-?[0-9]+),(-?[0-9]+),([0-9]+),([0-9]+)$ ]]; then
    work_l=${BASH_REMATCH[1]} work_t=${BASH_REMATCH[2]} work_w=${BASH_REMATCH[3]} work_h=${BASH_REMATCH[4]}
  else
    rig_die "screens: bad work area '$workarea' (want x,y,w,h)"
  fi
  # Wine reads the work area from the root window (no window manager sets it here); it is in X
  # coordinates, so shifted like the screens.
  xprop -root -f _NET_WORKAREA 32c -set _NET_WORKAREA \
    "$((work_l + origin_x)), $((work_t + origin_y)), $work_w, $work_h"

  # Modes the dummy driver lacks are made with gtf; a mode made once can be added to any output.
  local known mode
  known=$(xrandr -q | awk '/^ /{print $1}' | sort -u)
  local -a args=(--fb "${fb_w}x${fb_h}")
  while read -r output w h wx wy primary state; do
    if [[ $state != on ]]; then
      args+=(--output "$output" --off)
      continue
    fi
    mode=${w}x${h}
    if ! grep -qx -- "$mode" <<<"$known"; then
      # gtf rounds the width up to a multiple of 8 (1366 becomes 1368); the visible width is
      # put back, the blanking absorbs the difference.
      # shellcheck disable=SC2046  # gtf's timings are separate words
      xrandr --newmode "$mode" $(gtf "$w" "$h" 60 |
        awk -v w="$w" '/Modeline/{$4 = w; for (i = 3; i <= NF; i++) print $i}')
      known+=$'\n'$mode
    fi
    xrandr --addmode "$output" "$mode"
    args+=(--output "$output" --mode "$mode" --pos "$((wx + origin_x))x$((wy + origin_y))")
    ((primary)) && args+=(--primary)
  done <<<"$plan"
  # The same settings again send no RandR event, so Wine would not read a new work area.
  rig_plan_unchanged=
  [[ $plan == "$(cat "$rig_screens_file" 2>/dev/null)" ]] && rig_plan_unchanged=1
  xrandr "${args[@]}"
  printf '%s\n' "$plan" >"$rig_screens_file"
  printf '%s\n' "$workarea" >"$rig_dir/screens.workarea"

  # rig_tool wait-monitors wants "x,y,w,h/work x,y,w,h[*]" per screen that is on.
  local l t r b expected=()
  while read -r output w h wx wy primary state; do
    [[ $state == on ]] || continue
    l=$((wx > work_l ? wx : work_l)) t=$((wy > work_t ? wy : work_t))
    r=$((wx + w < work_l + work_w ? wx + w : work_l + work_w))
    b=$((wy + h < work_t + work_h ? wy + h : work_t + work_h))
    local item="$wx,$wy,$w,$h"
    ((r > l && b > t)) && item+="/$l,$t,$((r - l)),$((b - t))"
    ((primary)) && item+="*"
    expected+=("$item")
  done <<<"$plan"
  printf '%s\n' "${expected[@]}" >"$rig_dir/screens.expected"
}

# Waits until Wine reports the screens last applied (rects may trail X by ~100 ms).
rig_wait_for_wine_screens() {
  local -a expected
  mapfile -t expected <"$rig_dir/screens.expected"
  rig_tool_run wait-monitors --timeout-ms 10000 "${expected[@]}"
}
