#!/usr/bin/env bash
# The emulator of the Windows test programs starts a program again only when wine could not
# reach its server, and passes every other end on, a test's failure above all. A stand-in for
# wine plays one planned end per start: "client" (wine's own connection failure), "fail" (the
# program's tests failed) or "pass".
set -u
emulator="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat >"$work/wine" <<'FAKE'
#!/usr/bin/env bash
plan="$(dirname "$0")/plan"
end="$(head -n 1 "$plan")"
sed -i 1d "$plan"
echo "$*" >>"$(dirname "$0")/starts"
case "$end" in
  client) echo "wine client error:0: recvmsg: Connection reset by peer" >&2; exit 1 ;;
  fail) echo "[  FAILED  ] SomeTest.Case"; exit 1 ;;
  pass) exit 0 ;;
esac
FAKE
chmod +x "$work/wine"

failures=0
# plan | status expected | starts expected
while IFS='|' read -r plan want_status want_starts; do
  printf '%s\n' $plan >"$work/plan"
  : >"$work/starts"
  "$emulator" "$work/wine" tests.exe --gtest_brief=1 >/dev/null 2>&1
  status=$?
  starts="$(wc -l <"$work/starts")"
  if [ "$status" != "$want_status" ] || [ "$starts" != "$want_starts" ] ||
    [ "$(sort -u "$work/starts")" != "tests.exe --gtest_brief=1" ]; then
    echo "plan '$plan': status $status, $starts starts; expected $want_status, $want_starts"
    failures=$((failures + 1))
  fi
done <<'CASES'
pass|0|1
fail|1|1
client pass|0|2
client fail|1|2
client client pass|0|3
client client client|1|3
CASES
exit $((failures > 0))
