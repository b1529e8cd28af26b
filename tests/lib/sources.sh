# SPDX-License-Identifier: MIT
# Sourced by the reproducibility tests: what a reproducible build is given, the time of the
# commit it builds, the sources as they stand in the tree, copied, and two builds of them.
SOURCE_DATE_EPOCH=$(git -C "$(dirname "${BASH_SOURCE[0]}")/../.." log -1 --format=%ct)
export SOURCE_DATE_EPOCH

copy_sources() { # root, destination: the tracked and the new files
    mkdir -p "$2"
    (cd "$1" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do [ -f "$file" ] && printf '%s\0' "$file"; done |
        xargs -0 cp --parents -t "$2")
}

# Two builds, as two machines would make them: from copies of ROOT that differ in path, file
# times and umask, by the caller's build SOURCES FOLDER UMASK, into WORK/a/build and WORK/b/out.
build_twice() { # root, work
    copy_sources "$1" "$2/a/src"
    copy_sources "$1" "$2/b/other/sources"
    find "$2/b" -exec touch -h -d '2001-02-03 04:05:06' {} +
    build "$2/a/src" "$2/a/build" 0022
    build "$2/b/other/sources" "$2/b/out" 0002
}

# A check that the two builds' copies of a file are the same to the byte.
same_bytes() { # name, first, second
    if cmp -s "$2" "$3"; then
        echo "same bytes: $1"
        return 0
    fi
    echo "  $1: $(cmp -l "$2" "$3" 2>/dev/null | wc -l) bytes differ, sizes $(stat -c %s "$2" "$3" | tr '\n' ' ')"
    return 1
}
