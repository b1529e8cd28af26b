# SPDX-License-Identifier: MIT
# Sourced by the scripts: their options and their builds. --help prints the script's usage
# and what it does, and exits 0; an option the script does not take is refused with exit
# code 2.
# Before: usage="usage: ..." (its first line the usage), options=(--flag --name= ...), an
# option ending in = taking a value (--name VALUE or --name=VALUE).
# After parse_options "$@": option_flag=1 for each flag given, option_name=VALUE for each
# value, the rest in arguments; build_jobs=(-j N) when BRYWEN_JOBS says how many jobs a build
# runs at once (empty otherwise: ninja's default, or the preset's).
parse_options() {
    arguments=()
    local argument name variable value
    while [ $# -gt 0 ]; do
        argument=$1
        shift
        case $argument in
        -h | --help)
            echo "$usage"
            exit 0
            ;;
        --)
            arguments+=("$@")
            break
            ;;
        -*)
            name=${argument%%=*}
            variable=option_${name#--}
            variable=${variable//-/_}
            if [[ " ${options[*]:-} " == *" $argument "* ]]; then
                printf -v "$variable" 1
            elif [[ " ${options[*]:-} " == *" $name= "* ]]; then
                if [[ $argument == *=* ]]; then
                    value=${argument#*=}
                elif [ $# -gt 0 ]; then
                    value=$1
                    shift
                else
                    refuse "$name needs a value"
                fi
                printf -v "$variable" %s "$value"
            else
                refuse "unknown option '$argument'"
            fi
            ;;
        *) arguments+=("$argument") ;;
        esac
    done
    build_jobs=()
    if [ -n "${BRYWEN_JOBS:-}" ]; then
        [[ $BRYWEN_JOBS =~ ^[1-9][0-9]*$ ]] || refuse "BRYWEN_JOBS must be a number of jobs, 1 or more, not '$BRYWEN_JOBS'"
        build_jobs=(-j "$BRYWEN_JOBS")
        # For the builds the tests start themselves.
        export CMAKE_BUILD_PARALLEL_LEVEL=$BRYWEN_JOBS
    fi
}

# What the script does not take: said in one line, then the usage line; exit code 2.
refuse() {
    echo "$(basename "$0"): $1" >&2
    echo "${usage%%$'\n'*}" >&2
    echo "(--help says more)" >&2
    exit 2
}

# build PRESET FOLDER TARGET [CMAKE OPTION...], from the root: configures FOLDER the first
# time only (a build re-runs CMake itself when a CMake file has changed), with the options
# given, and builds TARGET (all when ""); the first build shows its progress, a later one only
# what the tools say, which is nothing when there is nothing to do.
build() {
    local quiet=(-- --quiet)
    if [ ! -f "$2/CMakeCache.txt" ]; then
        cmake --preset "$1" "${@:4}"
        quiet=()
    fi
    cmake --build --preset "$1" "${build_jobs[@]}" ${3:+--target "$3"} "${quiet[@]}" |
        { grep -vx 'ninja: no work to do\.' || true; }
}

# Run rather than sourced: it says what it is.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
    set -euo pipefail
    usage="usage: source scripts/options.sh (from a script; it is not run)
Sourced by the scripts: their --help, their refusal of an option they do not take, and the
number of build jobs, BRYWEN_JOBS."
    options=()
    parse_options "$@"
    refuse "is sourced by the other scripts, not run"
fi
