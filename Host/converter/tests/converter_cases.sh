#!/usr/bin/env bash
# Runs velmora-converter over a table of command lines and checks each result with unzip, jq and cmp.
# converter_cases.sh CONVERTER FIXTURE_FOLDER
set -u
converter=$1
fixtures=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local
failures=0
# The sanitizer runtime writes to files of its own, so out.log holds only the converter's words; a
# report there (an error, a leak) fails the run, a notice of the runtime does not.
for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do export "$name=${!name:+${!name}:}log_path=$work/sanitizer"; done

fail() { echo "FAIL [$case]: $*"; failures=$((failures + 1)); }

# The entry's bytes of a container.
entry() { unzip -p "$1" "$2"; }

# A converted container: one version entry (empty) of the expected version, the source's entries
# otherwise the same (JSON compared after jq -S, the rest byte for byte).
check_converted() {
    local written=$1 source=$2 version=$3
    [ -f "$written" ] || { fail "no $written"; return; }
    local listing
    listing=$(unzip -l "$written") || { fail "unzip -l $written"; return; }
    echo "$listing" | grep -Eq "^ +0 .* $version\.version$" || fail "no empty $version.version in $written"
    [ "$(echo "$listing" | grep -c '\.version$')" -eq 1 ] || fail "more than one version entry in $written"
    for json in info.json FallbackContentSource.json; do
        unzip -l "$source" "$json" > /dev/null 2>&1 || continue
        cmp -s <(entry "$source" "$json" | jq -S .) <(entry "$written" "$json" | jq -S .) || fail "$json differs"
    done
    for name in $(unzip -Z1 "$source" | grep -v '/$' | grep -Ev '\.json$|\.version$'); do
        cmp -s <(entry "$source" "$name") <(entry "$written" "$name") || fail "$name differs"
    done
}

run() {
    (cd "$work" && "$converter" "$@" > "$work/out.log" 2>&1)
}

# case | arguments | exit code | written container | expected version | what a refusal says
fresh() { rm -rf "$work/in" "$work/out"; mkdir -p "$work/in" "$work/out"; cp "$fixtures"/*.jxvdoc "$work/in/"; echo text > "$work/in/foo.txt"; }

# A refusal is one line saying why.
check_refusal() {
    local reason=$1
    [ "$(wc -l < "$work/out.log")" -eq 1 ] || fail "not one line: $(cat "$work/out.log")"
    grep -q "^Failed: " "$work/out.log" || fail "no 'Failed: ' line: $(cat "$work/out.log")"
    [ -z "$reason" ] || grep -qF "$reason" "$work/out.log" || fail "no '$reason': $(cat "$work/out.log")"
}

case="no argument"; fresh
run; [ $? -eq 1 ] || fail "exit code"
check_refusal "Mandatory argument defining the source file not found"

while IFS='|' read -r case arguments code written version reason; do
    fresh
    # shellcheck disable=SC2086
    run $arguments
    actual=$?
    [ "$actual" -eq "$code" ] || fail "exit code $actual, expected $code: $(tail -3 "$work/out.log")"
    if [ -n "$written" ]; then
        source="$fixtures/$(echo "$arguments" | grep -o 'v[0-9_]*\.jxvdoc' | head -1)"
        check_converted "$work/$written" "$source" "$version"
        # The source stays, its scrambled backup beside it.
        cmp -s "$source" "$work/in/$(basename "$source")" || fail "source changed"
        [ -f "$work/in/$(basename "$source" .jxvdoc).jxvbackup" ] || fail "no backup"
    fi
    if [ "$code" -ne 0 ]; then
        [ -z "$(ls -A "$work/out")" ] || fail "wrote into the target folder"
        check_refusal "$reason"
    fi
done <<'TABLE'
-targetDir|in/v1_06.jxvdoc -targetDir out|0|out/v1_06.jxvdoc|1.19
-TARGETDIR|in/v1_06.jxvdoc -TARGETDIR out|0|out/v1_06.jxvdoc|1.19
-targetbasename|in/v1_06.jxvdoc -targetDir out -targetbasename Renamed|0|out/Renamed.jxvdoc|1.19
-targetVersion 1.12|in/v1_06.jxvdoc -targetDir out -targetVersion 1.12|0|out/v1_06.jxvdoc|1.12
1.12 without fallback|in/v1_12.jxvdoc -targetDir out|0|out/v1_12.jxvdoc|1.19
1.19 kept|in/v1_19.jxvdoc -targetDir out|0|out/v1_19.jxvdoc|1.19
-targetDir last|in/v1_06.jxvdoc -targetBaseName Beside -targetDir|0|in/Beside.jxvdoc|1.19
2.0 container|in/v2_00.jxvdoc -targetDir out|1||
unreachable version|in/v1_06.jxvdoc -targetDir out -targetVersion 2.0|1||
not a document|in/foo.txt -targetDir out|1|||foo.txt' is not a document the converter knows
option first|-targetDir out in/v1_06.jxvdoc|1|||not the option '-targetDir'
no info.json|in/no_info.jxvdoc -targetDir out|1||
no version entry|in/no_version.jxvdoc -targetDir out|1||
syntax 1.1|in/syntax_1_1.jxvdoc -targetDir out|1||
unknown encryption id|in/v1_06.jxvdoc -targetDir out -encryptionID Nobody|1||
TABLE

# A disk that fills up (no file past 1 KiB, its signal ignored) and a target that is a full device:
# one line naming the file and the cause, the source as it was, nothing written beside it or in the
# target folder.
case="full disk"; fresh
(cd "$work" && trap '' XFSZ && ulimit -f 1 && "$converter" in/v1_06.jxvdoc -targetDir out > "$work/out.log" 2>&1)
[ $? -eq 1 ] || fail "exit code"
check_refusal "in/v1_06.jxvbackup': File too large"
cmp -s "$fixtures/v1_06.jxvdoc" "$work/in/v1_06.jxvdoc" || fail "source changed"
[ "$(ls "$work/in" | grep -c jxvbackup)" -eq 0 ] || fail "a backup is left"
[ -z "$(ls -A "$work/out")" ] || fail "wrote into the target folder"

case="full device"; fresh
run in/v1_06.jxvdoc -targetDir /dev/full; [ $? -eq 1 ] || fail "exit code"
check_refusal "/dev/full/v1_06.jxvdoc.tmp': Not a directory"
cmp -s "$fixtures/v1_06.jxvdoc" "$work/in/v1_06.jxvdoc" || fail "source changed"

for log in "$work"/sanitizer.*; do
    [ -f "$log" ] && grep -qE 'ERROR: |: runtime error: ' "$log" && { case="sanitizer"; fail "$(cat "$log")"; }
done
echo "converter cases: $failures failed"
[ "$failures" -eq 0 ]
