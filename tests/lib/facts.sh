# SPDX-License-Identifier: MIT
# Sourced: the form's facts as the form compiler wrote them beside its C++ (Unit1.ui.tsv).
# fact FILE NAME COLUMN prints one of them: fact "$facts" Edit1 width.
fact() {
    awk -F'\t' -v name="$2" -v column="$3" '
        NR == 1 { for (i = 1; i <= NF; i++) at[$i] = i; next }
        $1 == name { print $at[column]; found = 1 }
        END { exit !found || !(column in at) }' "$1" || { echo "no $3 of $2 in $1" >&2; return 1; }
}
