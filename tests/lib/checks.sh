# SPDX-License-Identifier: MIT
# Sourced: the one way the shell tests count their checks. Each check reports on its own, so
# that one fault hides no other; checks_summary closes with "N passed, N failed" and fails
# when any check did.
checks_passed=0
checks_failed=0
check() { # description, then the command that must succeed
    if "${@:2}"; then
        checks_passed=$((checks_passed + 1))
    else
        checks_failed=$((checks_failed + 1))
        echo "FAIL: $1"
    fi
}
checks_summary() {
    echo "$checks_passed passed, $checks_failed failed"
    [ "$checks_failed" -eq 0 ]
}
