#!/bin/bash
# The bash completion as a user meets it at the prompt: commands and options
# come from the host's own help, so new commands complete too.
# Arguments: <completion file> <folder of quorlex-host>. Skipped (77)
# without bash-completion.
set -u
[ -r /usr/share/bash-completion/bash_completion ] || { echo "bash-completion is not installed"; exit 77; }
source /usr/share/bash-completion/bash_completion
source "$1"
PATH="$2:$PATH"

complete_line() {
    COMP_LINE="$1"
    COMP_POINT=${#COMP_LINE}
    read -ra COMP_WORDS <<<"$COMP_LINE"
    [[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _quorlex_host 2>/dev/null
    echo "${COMPREPLY[*]}"
}

failed=0
while IFS='|' read -r line expected; do
    got=$(complete_line "$line")
    if [ "$got" = "$expected" ]; then
        echo "ok: [$line] -> $got"
    else
        echo "FAILED: [$line] -> [$got], expected [$expected]"
        failed=1
    fi
done <<'CASES'
quorlex-host w|write
quorlex-host x|xwrite xread
quorlex-host --|--lang --help --version
quorlex-host --lang |zh en
quorlex-host --lang en li|list
quorlex-host read --|--dialect --job --picture --lang --help --version
quorlex-host write --s|--settings
quorlex-host write job.json x.nc --dialect 7|7 70 71 72 73 74 75 76
quorlex-host help re|read
CASES
exit $failed
