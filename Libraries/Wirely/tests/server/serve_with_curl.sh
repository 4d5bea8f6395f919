#!/bin/bash
# Runs the server's table of answers (ServerTable.txt) with curl against velmora-host -serve, checks with
# ss that only the two loopback hosts listen, and that the streamed file's bytes match md5sum.
# Usage: serve_with_curl.sh VELMORA_HOST TABLE
set -u
host_program=$1
table=$2
origin="https://app.example.test"
command -v curl >/dev/null || { echo "curl is missing"; exit 1; }
command -v ss >/dev/null || { echo "ss (iproute2) is missing"; exit 1; }

work=$(mktemp -d)
server_pid=""
cleanup() {
  [ -n "$server_pid" ] && kill -TERM "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export HOME=$work XDG_CONFIG_HOME=$work/.config XDG_DATA_HOME=$work/.local/share

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

head -c 3000017 /dev/urandom > "$work/content.bin"
"$host_program" -serve "$work/content.bin" -origin "$origin" -ports 47600-47639 > "$work/out.txt" 2> "$work/err.txt" &
server_pid=$!

# Bounded by count: up to 600 polls for both listeners.
for _ in $(seq 600); do
  [ "$(grep -c '^ServerStartedEventDesc' "$work/out.txt")" -ge 2 ] && break
  kill -0 "$server_pid" 2>/dev/null || break
  sleep 0.1
done
port=$(sed -n 's/^Port: \([0-9]*\)$/\1/p' "$work/out.txt")
if [ -z "$port" ] || [ "$(grep -c '^ServerStartedEventDesc' "$work/out.txt")" -ne 2 ]; then
  echo "The server did not start:"; cat "$work/out.txt" "$work/err.txt"; exit 1
fi

listening=$(ss -ltnH "sport = :$port" | awk '{print $4}' | sort | tr '\n' ' ')
[ "$listening" = "127.0.0.1:$port [::1]:$port " ] || fail "listening on: $listening"

line_number=0
while IFS= read -r line; do
  line_number=$((line_number + 1))
  case "$line" in ''|'#'*) continue ;; esac
  IFS='|' read -r family method path row_origin request_headers status expected absent body <<< "$line"
  if [ "$family" = 6 ]; then url="http://[::1]:$port$path"; else url="http://127.0.0.1:$port$path"; fi
  args=(-s -g --max-time 30 -o "$work/body" -D "$work/headers")
  case "$method" in
    HEAD) args+=(-I) ;;
    GET) ;;
    *) args+=(-X "$method") ;;
  esac
  [ "$row_origin" != "-" ] && args+=(-H "Origin: $row_origin")
  IFS=';' read -ra extra <<< "$request_headers"
  for header in "${extra[@]}"; do args+=(-H "$header"); done
  rm -f "$work/body" "$work/headers"; touch "$work/body"
  curl "${args[@]}" "$url" || { fail "line $line_number: curl failed"; continue; }
  tr -d '\r' < "$work/headers" > "$work/headers.txt"
  got=$(head -n1 "$work/headers.txt" | awk '{print $2}')
  [ "$got" = "$status" ] || fail "line $line_number: status $got, expected $status"
  IFS=';' read -ra wanted <<< "$expected"
  for header in "${wanted[@]}"; do
    name=${header%%: *}
    [ "$(grep -ic "^$name:" "$work/headers.txt")" = 1 ] || fail "line $line_number: $name not once"
    grep -qixF "$header" "$work/headers.txt" || fail "line $line_number: no '$header'"
  done
  IFS=';' read -ra unwanted <<< "$absent"
  for name in "${unwanted[@]}"; do
    grep -qi "^$name:" "$work/headers.txt" && fail "line $line_number: unexpected $name"
  done
  case "$body" in
    '*') ;;
    '@content')
      [ "$(md5sum < "$work/body" | cut -d' ' -f1)" = "$(md5sum < "$work/content.bin" | cut -d' ' -f1)" ] ||
        fail "line $line_number: streamed bytes differ" ;;
    *) [ "$(cat "$work/body")" = "$body" ] || fail "line $line_number: body '$(cat "$work/body")'" ;;
  esac
done < "$table"

kill -TERM "$server_pid"
wait "$server_pid"
code=$?
server_pid=""
[ "$code" = 0 ] || fail "exit code $code"
[ "$(grep -c '^ServerStoppedEventDesc' "$work/out.txt")" = 2 ] || fail "no two stop events"
grep -q "^ResponseConsumedEventDesc: '::1:$port/ping' | velmora-host | HTTP status: 404 - NotFound$" "$work/out.txt" ||
  fail "no consumed event for ::1"
[ -z "$(ss -ltnH "sport = :$port")" ] || fail "still listening after the stop"

if [ "$failures" -ne 0 ]; then
  echo "--- server output"; cat "$work/out.txt"
  exit 1
fi
echo "All table rows passed on port $port"
