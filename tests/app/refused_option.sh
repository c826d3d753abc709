#!/usr/bin/env bash
# Runs the game with options that must be refused before anything starts: exit code 2, the
# expected message, and no raw control byte in what it prints. Arguments: the program, the
# expected text, then the options (printf escapes such as \033 are expanded, so control bytes
# can be passed).
program="$1"
expected="$2"
shift 2
options=()
for a in "$@"; do
  printf -v expanded '%b' "$a"
  options+=("$expanded")
done
output=$("$program" "${options[@]}" 2>&1)
code=$?
echo "$output"
[ "$code" -eq 2 ] || { echo "expected exit code 2, got $code"; exit 1; }
[[ "$output" == *"$expected"* ]] || { echo "missing: $expected"; exit 1; }
if LC_ALL=C grep -q $'[\x01-\x08\x0b-\x1f]' <<<"$output"; then
  echo "a raw control byte was printed"
  exit 1
fi
# Refused before the services start: nothing else was logged.
[ "$(wc -l <<<"$output")" -eq 1 ] || { echo "more than the refusal was printed"; exit 1; }
