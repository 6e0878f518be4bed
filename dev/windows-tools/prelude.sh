# Read first by every stand-in tool. machine.ts describes the state folder.
state=${WINDOWS_TOOLS_STATE:?names the state folder of the stand-in tools}
tool=${0##*/}

# One write per call, so that calls made side by side do not mix. The separators are ASCII's unit and record marks.
printf '%s\036' "$(printf '%s\037' "$tool" "$@")" >>"$state/calls"

if [ -e "$state/failing/$tool" ]; then exit 1; fi
# A slow machine: the tool answers only once the flag is taken away.
while [ -e "$state/holding/$tool" ]; do sleep 0.05; done

# Prints a state file with Windows line ends, and fails when there is none.
show() {
    [ -f "$state/$1" ] || return 1
    while IFS= read -r line; do printf '%s\r\n' "$line"; done <"$state/$1"
}

unsupported() {
    echo "the stand-in for $tool does not know these arguments" >&2
    exit 2
}

# Marks the program at path $1 as running in the process numbered $2.
start_process() {
    mkdir -p "$state/processes"
    printf '%s\n' "$1" >"$state/processes/$2"
}

# Calls $1 with the number, program path and image name of each running process.
each_process() {
    for process in "$state"/processes/*; do
        [ -f "$process" ] || continue
        read -r path <"$process"
        "$1" "${process##*/}" "$path" "$(printf '%s' "${path##*[\\/]}")"
    done
}

lower_case() { printf '%s' "$1" | tr '[:upper:]' '[:lower:]'; }

# Windows compares names of files and images without regard to case.
same_name() { [ "$(lower_case "$1")" = "$(lower_case "$2")" ]; }
