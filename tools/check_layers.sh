#!/usr/bin/env bash
# The layer check: reads the include lines of src/ and fails on an arrow that runs the
# wrong way. The layers, lowest first:
#   common <- program <- pictures <- editor <- toolchain <- brick <- blocks
#   (a plain library includes only those before it), then the window libraries
#   (common/win on common; each <lib>/win on the plain libraries and common/win, never
#   on another window library), then app, which may include everything.
# A plain library includes no Qt Widgets header. Prints every arrow it found.
set -euo pipefail
cd "$(dirname "$0")/../src"

plain=(common program pictures editor toolchain brick blocks)
rank() { # the position of a plain library, or nothing
    local i
    for i in "${!plain[@]}"; do [[ ${plain[$i]} == "$1" ]] && { echo "$i"; return; }; done
}
library() { # the library a path below src/ belongs to
    case "$1" in
        */win/*) echo "${1%%/win/*}/win" ;;
        */*) echo "${1%%/*}" ;;
    esac
}

widgets_dir=$(find /usr/include -maxdepth 3 -type d -name QtWidgets 2>/dev/null | head -1)
is_widget_header() {
    [[ $1 == QtWidgets/* ]] && return 0
    [[ -n $widgets_dir && -e $widgets_dir/$1 ]]
}

failures=0
declare -A arrows=()
while IFS= read -r file; do
    from=$(library "$file")
    [[ -z $from || $from == app ]] && continue
    while IFS= read -r line; do
        if [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\<([^>]+)\> ]]; then
            header=${BASH_REMATCH[1]}
            if [[ $from != */win ]] && is_widget_header "$header"; then
                echo "plain library $from includes the widget header <$header>: $file"
                failures=$((failures + 1))
            fi
            continue
        fi
        [[ $line =~ ^[[:space:]]*#[[:space:]]*include[[:space:]]*\"([^\"]+)\" ]] || continue
        to=$(library "${BASH_REMATCH[1]}")
        [[ -z $to || $to == "$from" ]] && continue
        arrows["$from -> $to"]=1
        ok=0
        if [[ $from == */win ]]; then
            base=${from%/win}
            if [[ $to == */win ]]; then
                [[ $from != common/win && $to == common/win ]] && ok=1
            elif [[ $from == common/win ]]; then
                [[ $to == common ]] && ok=1
            elif [[ -n $(rank "$to") ]]; then
                ok=1
            fi
            : "$base"
        else
            rf=$(rank "$from"); rt=$(rank "$to")
            [[ -n $rf && -n $rt && $rt -lt $rf ]] && ok=1
        fi
        if [[ $ok == 0 ]]; then
            echo "$from may not include $to: $file includes \"${BASH_REMATCH[1]}\""
            failures=$((failures + 1))
        fi
    done < "$file"
done < <(find . -name '*.h' -o -name '*.cpp' | sed 's|^\./||' | sort)

echo "arrows between libraries:"
printf '  %s\n' "${!arrows[@]}" | sort
if [[ $failures -gt 0 ]]; then
    echo "layer check: $failures wrong arrows"
    exit 1
fi
echo "layer check: every arrow points down"
