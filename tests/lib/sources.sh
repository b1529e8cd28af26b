# SPDX-License-Identifier: MIT
# Sourced by the tests that build the sources as they stand in the tree: the time of the
# commit they build, and a copy of the sources.
SOURCE_DATE_EPOCH=$(git -C "$(dirname "${BASH_SOURCE[0]}")/../.." log -1 --format=%ct)
export SOURCE_DATE_EPOCH

copy_sources() { # root, destination: the tracked and the new files
    mkdir -p "$2"
    (cd "$1" && git ls-files -z --cached --others --exclude-standard |
        while IFS= read -r -d '' file; do [ -f "$file" ] && printf '%s\0' "$file"; done |
        xargs -0 cp --parents -t "$2")
}
