# Read first by every stand-in tool. machine.ts describes the state folder.
state=${WINDOWS_TOOLS_STATE:?names the state folder of the stand-in tools}
tool=${0##*/}

# One write per call, so that calls made side by side do not mix. The separators are ASCII's unit and record marks.
printf '%s\036' "$(printf '%s\037' "$tool" "$@")" >>"$state/calls"

if [ -e "$state/failing/$tool" ]; then exit 1; fi

# Prints a state file with Windows line ends, and fails when there is none.
show() {
    [ -f "$state/$1" ] || return 1
    while IFS= read -r line; do printf '%s\r\n' "$line"; done <"$state/$1"
}

unsupported() {
    echo "the stand-in for $tool does not know these arguments" >&2
    exit 2
}
