# Sourced by the package tests that run the Windows program under wine as an ordinary user, on
# a private Xvfb, with a wine prefix of that user's own. The sourcing script sets test_name (for
# its messages) and failure_shot (where the screen goes when it fails), then calls
# wine_session_start, which makes:
#   user, home       the user orvanta-tester (made once) and its home folder
#   work             a fresh work folder that the user can pass through
#   prefix           the user's wine prefix in $work/prefix, with the project's settings
#   DISPLAY          a private X server at 96 dpi
#   as_user          a command (an array) that runs its arguments as the user in that prefix
# and then offers start_sign, wait_for_window (which sets window), wait_for_place,
# expect_clean_end, close_sign_at and fail. On exit it ends the program, the user's wineserver and the X server, and removes the
# work folder. Needs root.

: "${test_name:?the sourcing script names the test}"
: "${failure_shot:?the sourcing script names the failure screenshot}"
user=orvanta-tester
work=""
prefix=""
xvfb_pid=""
sign_pid=""
sign_log=""
window=""

# The user's wineserver outlives the programs for a few seconds; it must not hold the prefix.
wine_session_cleanup() {
  if [ -n "$sign_pid" ]; then kill "$sign_pid" 2>/dev/null || true; fi
  if [ -n "$prefix" ] && [ -f "$prefix/system.reg" ]; then
    "${as_user[@]}" wineserver -k 2>/dev/null || true
  fi
  if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
  if [ -n "$work" ]; then rm -rf "$work"; fi
}
trap wine_session_cleanup EXIT

# The program's windows, one id a line.
windows_of_sign() {
  xdotool search --onlyvisible --pid "$sign_pid" 2>/dev/null || true
}

fail() {
  echo "$test_name: FAILED: $*" >&2
  if [ -n "$sign_pid" ] && [ "$(windows_of_sign | wc -l)" -ge 2 ]; then
    echo "$test_name: the program shows a second window: an error box" >&2
  fi
  if [ -n "${DISPLAY:-}" ]; then
    mkdir -p "$(dirname "$failure_shot")"
    import -window root "$failure_shot" 2>/dev/null &&
      echo "$test_name: the screen is in $failure_shot" >&2
  fi
  exit 1
}

wine_session_start() {
  local root
  root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
  # An ordinary user of its own, made once; permissions do not apply to root, under wine
  # neither.
  if ! id "$user" >/dev/null 2>&1; then
    useradd --create-home --shell /usr/sbin/nologin "$user"
  fi
  home=$(getent passwd "$user" | cut -d: -f6)
  [ -d "$home" ] || install -d -o "$user" -g "$user" -m 0755 "$home"

  # The folders on the way must let the user through; mktemp makes its folder private.
  work=$(mktemp -d)
  chmod 0755 "$work"
  sign_log="$work/sign.log"
  # wine refuses a prefix that is not the user's own. The project's prefix settings come from
  # a copy of scripts/wine-env that the user can read wherever the checkout is.
  prefix="$work/prefix"
  install -d -o "$user" -g "$user" -m 0755 "$prefix"
  install -m 0644 "$root/scripts/wine-env" "$work/wine-env"

  # A private X server; the display number comes back on descriptor 3.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" \
    >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$work/display" ] && break
    sleep 0.1
  done
  [ -s "$work/display" ] || fail "Xvfb did not start"
  DISPLAY=":$(cat "$work/display")"
  export DISPLAY
  echo "Xft.dpi: 96" | xrdb -nocpp -merge

  # Runs a command as the user, with only the environment a desktop session gives, in the
  # user's wine prefix. The display is part of it: wine's desktop process, started with the
  # prefix, keeps the display driver it found then for every later program. A command of its
  # own, not a function, so that a program started with it in the background keeps the process
  # id that $! gives.
  as_user=(setpriv --reuid="$user" --regid="$user" --init-groups env -i DISPLAY="$DISPLAY"
    HOME="$home" USER="$user" LOGNAME="$user" PATH=/usr/bin:/bin LANG=C.UTF-8 WINEPREFIX="$prefix"
    ORVANTA_PAINT_LOG=1 bash -c 'cd && source "$0" && exec "$@"' "$work/wine-env")

  # The user's prefix, made afresh (ten to thirty seconds).
  "${as_user[@]}" true || fail "wine could not make the prefix $prefix"
  [ -f "$prefix/system.reg" ] || fail "wine made no prefix in $prefix"
  # One wineserver for the whole test: a wineserver that ends a few seconds after its last
  # program can be on its way out just as the next program starts, which then dies at once.
  "${as_user[@]}" wineserver -p || fail "the user's wineserver did not start"
}

# Starts the program at PATH (a Unix or a Windows path) as the user.
start_sign() {
  "${as_user[@]}" wine "$1" >"$sign_log" 2>&1 &
  sign_pid=$!
}

# Waits until the program has painted its window (and `paints` paints in all) and sets window
# to it. (Not in a subshell, so that an early end's status can be had.)
wait_for_window() {
  local paints=$1 status=0
  window=""
  for _ in $(seq 300); do
    if [ "$(grep -c '^paint ' "$sign_log" || true)" -ge "$paints" ]; then
      window=$(windows_of_sign | head -n 1)
      [ -n "$window" ] && break
    fi
    if ! kill -0 "$sign_pid" 2>/dev/null; then
      wait "$sign_pid" || status=$?
      sign_pid=""
      fail "the program ended at start-up with status $status: $(cat "$sign_log")"
    fi
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window of the program came: $(cat "$sign_log")"
}

# Waits until the window stands at x,y; prints where it stands.
wait_for_place() {
  local window=$1 x=$2 y=$3 place=""
  for _ in $(seq 100); do
    place=$(xdotool getwindowgeometry --shell "$window" | sed -n 's/^[XY]=//p' | paste -sd,)
    [ "$place" = "$x,$y" ] && break
    sleep 0.1
  done
  echo "$place"
}

# Waits for the program to end and checks that it ended on its own with status 0. A second
# window is the error box: it fails at once, with the box on the screen.
expect_clean_end() {
  local status="" count
  for _ in $(seq 300); do
    if ! kill -0 "$sign_pid" 2>/dev/null; then
      wait "$sign_pid" && status=0 || status=$?
      break
    fi
    count=$(windows_of_sign | wc -l)
    [ "$count" -lt 2 ] || fail "the double-click did not end the program"
    sleep 0.1
  done
  [ -n "$status" ] || fail "the program did not end after the double-click: $(cat "$sign_log")"
  sign_pid=""
  [ "$status" -eq 0 ] || fail "the program ended with status $status: $(cat "$sign_log")"
}

# Double-clicks the picture of the window at x,y, clear of the labels, and expects a clean end.
close_sign_at() {
  xdotool mousemove $(($1 + 20)) $(($2 + 20)) click --repeat 2 --delay 60 1
  expect_clean_end
}
