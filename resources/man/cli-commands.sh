#!/bin/sh
# Writes help2man's include file for teshhd-cli: STATIC (sections written by hand), then a
# COMMANDS section holding every command's own help, so the man page lists what the program
# accepts. Usage: cli-commands.sh TESHHD_CLI STATIC OUT
set -eu
cli=$1
{
    cat "$2"
    echo "[COMMANDS]"
    "$cli" --help | sed -n '/^commands:/,/^$/s/^  \([a-z][a-z0-9-]*\)  .*/\1/p' |
        while read -r name; do
            printf '.SS "%s"\n.nf\n' "$name"
            # roff: backslashes and minus signs escaped, a leading dot or quote made text.
            "$cli" help "$name" | sed -e 's/\\/\\e/g' -e 's/-/\\-/g' -e "s/^[.']/\\\\\&&/"
            printf '.fi\n'
        done
} >"$3.tmp"
mv "$3.tmp" "$3"
