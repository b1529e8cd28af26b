# SPDX-License-Identifier: MIT
# Sourced by the scripts: --help prints the script's usage and what it does, and exits 0;
# an option the script does not take is refused with exit code 2.
# Before: usage="usage: ..." (its first line the usage), options=(--flag ...).
# After parse_options "$@": option_flag=1 for each flag given, the rest in arguments.
parse_options() {
    arguments=()
    local argument name
    for argument in "$@"; do
        case $argument in
        -h | --help)
            echo "$usage"
            exit 0
            ;;
        -*)
            if [[ " ${options[*]:-} " == *" $argument "* ]]; then
                name=${argument#--}
                printf -v "option_${name//-/_}" 1
            else
                echo "$(basename "$0"): unknown option '$argument'" >&2
                echo "${usage%%$'\n'*}" >&2
                echo "(--help says more)" >&2
                exit 2
            fi
            ;;
        *) arguments+=("$argument") ;;
        esac
    done
}
