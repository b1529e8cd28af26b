#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The form compiler turns a description into data or refuses it, naming the file, the line
# and what it expected: nothing is dropped without a word. Usage: FormCompilerTest.sh COMPILER
set -euo pipefail
compiler=$1
here=$(cd "$(dirname "$0")" && pwd)
sheet=$here/../../vcl/web/brywen.css
source "$here/../lib/checks.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A small form: its controls from line 6 on, then what follows the form's widget.
form() { # controls, after the form
    printf '%s\n' '<?xml version="1.0" encoding="UTF-8"?>' '<ui version="4.0">' ' <class>TForm1</class>' \
        ' <widget class="TForm" name="Form1">' \
        '  <property name="geometry"><rect><x>0</x><y>0</y><width>100</width><height>50</height></rect></property>' \
        "$1" ' </widget>' "$2" '</ui>'
}
geometry='<property name="geometry"><rect><x>8</x><y>8</y><width>80</width><height>21</height></rect></property>'
edit() { # what goes inside Edit1, on line 7
    printf '  <widget class="TEdit" name="Edit1">\n   %s\n   %s\n  </widget>' "$1" "$geometry"
}

# The page's writer reads through the same reader: each refusal holds for both outputs.
refuses() { # line, expected words, controls, after the form
    local ui=$work/case.ui out
    form "$3" "${4:-}" >"$ui"
    for mode in cpp page; do
        if [ $mode = cpp ]; then
            out=$("$compiler" "$ui" Unit1.h "$work/case.cpp" 2>&1)
        else
            out=$("$compiler" --page "$ui" "$sheet" "$work/case.html" 2>&1)
        fi && { echo "  compiled ($mode): $(cat "$ui")"; return 1; }
        grep -qF "FormCompiler: $ui:$1: $2" <<<"$out" || { echo "  said ($mode): $out"; return 1; }
    done
}

check "an unknown property" refuses 7 'Edit1: property maxLength is not understood' \
    "$(edit '<property name="maxLength"><number>5</number></property>')"
check "a property given twice" refuses 8 'Edit1: property geometry is given twice' "$(edit "$geometry")"
check "a property of another class" refuses 7 'Edit1: property OnClick is not understood' \
    "$(edit '<property name="OnClick"><string>SpeedButton1Click</string></property>')"
check "a value of the wrong type" refuses 7 'expected <string>, found <number>' \
    "$(edit '<property name="text"><number>5</number></property>')"
check "a number that is not one" refuses 7 'expected a whole number, found "eight"' \
    "$(edit '<property name="geometry"><rect><x>eight</x><y>8</y><width>80</width><height>21</height></rect></property>')"
check "a number beyond the range" refuses 7 'expected a whole number, found "2147483648"' \
    "$(edit '<property name="geometry"><rect><x>2147483648</x><y>8</y><width>80</width><height>21</height></rect></property>')"
check "a rectangle without its height" refuses 7 'expected <height>, found </rect>' \
    "$(edit '<property name="geometry"><rect><x>8</x><y>8</y><width>80</width></rect></property>')"
check "an unknown alignment flag" refuses 7 \
    'expected Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight or Qt::AlignTop, found Qt::AlignJustifyWhatever' \
    "$(printf '  <widget class="TLabel" name="Label1">\n   %s\n   %s\n  </widget>' \
        '<property name="alignment"><set>Qt::AlignRight|Qt::AlignJustifyWhatever</set></property>' "$geometry")"
check "a vertical alignment it would not apply" refuses 7 \
    'expected Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight or Qt::AlignTop, found Qt::AlignBottom' \
    "$(printf '  <widget class="TLabel" name="Label1">\n   %s\n   %s\n  </widget>' \
        '<property name="alignment"><set>Qt::AlignHCenter|Qt::AlignBottom</set></property>' "$geometry")"
check "two horizontal alignments" refuses 7 'expected one horizontal alignment' \
    "$(printf '  <widget class="TLabel" name="Label1">\n   %s\n   %s\n  </widget>' \
        '<property name="alignment"><set>Qt::AlignLeft|Qt::AlignRight</set></property>' "$geometry")"
check "a font it would not apply" refuses 6 'expected the end of the element, found <pointsize>' \
    '  <property name="font"><font><family>MS Sans Serif</family><pointsize>8</pointsize></font></property>'
check "an unknown border style" refuses 6 'expected one of bsSizeable, bsDialog, found bsNone' \
    '  <property name="BorderStyle"><string>bsNone</string></property>'
check "an unknown class" refuses 6 'CheckBox1: class TCheckBox is not understood' \
    '  <widget class="TCheckBox" name="CheckBox1">'
check "a nested widget" refuses 7 'Edit1: expected </widget>, found <widget>: a control holds no other' \
    "$(edit '<widget class="TEdit" name="Edit2"></widget>')"
check "an unknown element in a form" refuses 6 'Form1: expected <property> or <widget>, found <layout>' \
    '  <layout class="QVBoxLayout" name="Layout1"/>'
check "a control without a geometry" refuses 6 'Edit1: expected a geometry' \
    '  <widget class="TEdit" name="Edit1"></widget>'
check "two controls of one name" refuses 10 'Edit1: a second control of that name' \
    "$(edit '')"$'\n'"$(edit '')"
check "an unknown element in the file" refuses 8 'expected <class>, <widget>, <tabstops>' '' ' <layoutdefault/>'
check "connections" refuses 8 'expected <connections/> empty' '' \
    ' <connections><connection><sender>Edit1</sender></connection></connections>'
check "a tab stop that is no control" refuses 11 'expected a control not yet in the tab order, found Edit9' \
    "$(edit '')" ' <tabstops><tabstop>Edit9</tabstop></tabstops>'

# What it does understand becomes data: designated initialisers, and the facts table.
compiles() {
    "$compiler" "$here/../../form/Unit1.ui" Unit1.h "$work/Unit1.ui.cpp" &&
        grep -q '{.Kind = TControlKind::ckEdit, .Name = u"Edit1", .Left = ' "$work/Unit1.ui.cpp" &&
        grep -q "^Edit1	TEdit	2	" "$work/Unit1.ui.tsv"
}
check "the program's own form compiles" compiles

# The page: the sheet's values put in, the form's rules after it, and no name left unknown.
page() {
    local out=$work/page
    "$compiler" --page "$here/../../form/Unit1.ui" "$sheet" "$out.html" || return 1
    grep -qF '<input id="Edit1" class="brywen-edit" type="text"' "$out.html" &&
        ! grep -qE '@[A-Za-z0-9]+@' "$out.css" &&
        grep -qF 'background: #f0f0f0;' "$out.css" && grep -qF 'max-width: 400px;' "$out.css" &&
        grep -qF 'font: 12px "Segoe UI", "Liberation Sans", Arial, Helvetica, sans-serif;' "$out.css" &&
        grep -qF '  font-family: "MS Sans Serif", "Liberation Sans", Arial, Helvetica, sans-serif;' "$out.css" &&
        grep -qF '  background-color: #f0f0f0;' "$out.css" &&
        grep -qxF "/* The form's geometry, from its description. */" "$out.css"
}
check "the page's style takes the shared values" page

unknown_value() {
    printf '.brywen-x {\n  color: @TextColour@;\n}\n' >"$work/sheet.css"
    rm -f "$work/x.html" "$work/x.css"
    local out
    if out=$("$compiler" --page "$here/../../form/Unit1.ui" "$work/sheet.css" "$work/x.html" 2>&1); then
        echo "  took @TextColour@"
        return 1
    fi
    grep -qF "FormCompiler: $work/sheet.css:2: @TextColour@ is no value of Look.h" <<<"$out" &&
        [ ! -e "$work/x.html" ] && [ ! -e "$work/x.css" ] || { echo "  said: $out"; return 1; }
}
check "a sheet's unknown value" unknown_value

# A label is text where it stands on the page, known by its text or by its name; the program
# adds the live regions a label known by its text announces through.
label() { # name, accessibleName property or nothing
    printf '  <widget class="TLabel" name="%s">\n   %s\n   %s\n  </widget>\n' "$1" "$2" "$geometry"
}
live_regions() {
    form "$(label Label1 '')$(label Label2 '<property name="accessibleName"><string>Sum</string></property>')" \
        "" >"$work/labels.ui"
    "$compiler" --page "$work/labels.ui" "$sheet" "$work/labels.html" &&
        grep -qF '<div id="Label1" class="brywen-label">' "$work/labels.html" &&
        grep -qF '<div id="Label2" class="brywen-label" aria-label="Sum">' "$work/labels.html"
}
check "the page's live regions" live_regions

# The page names the first tab stop, whatever the fields' order in the page (top to bottom).
first_stop() {
    local second='<property name="geometry"><rect><x>8</x><y>30</y><width>80</width><height>21</height></rect></property>'
    form "$(edit '')"$'\n'"  <widget class=\"TEdit\" name=\"Edit2\">"$'\n'"   $second"$'\n'"  </widget>" \
        ' <tabstops><tabstop>Edit2</tabstop><tabstop>Edit1</tabstop></tabstops>' >"$work/stops.ui"
    "$compiler" --page "$work/stops.ui" "$sheet" "$work/stops.html" &&
        grep -qF '<main id="Form1" class="brywen-form" aria-label="" data-first-stop="Edit2">' "$work/stops.html" || {
        echo "  wrote: $(grep -F '<main' "$work/stops.html")"
        return 1
    }
    form "$(label Label1 '')" '' >"$work/nostops.ui"
    "$compiler" --page "$work/nostops.ui" "$sheet" "$work/nostops.html" &&
        ! grep -qF 'data-first-stop' "$work/nostops.html"
}
check "the page's first tab stop" first_stop

# The caption reaches the page's other files as it is, whatever CMake would make of it.
caption() {
    local title=$'a "b" \\c ${d} $ENV{HOME} ;e @f@ ]=] <&> tab\tline\nend' xml
    xml=${title//&/"&amp;"}
    xml=${xml//</"&lt;"}
    xml=${xml//$'\t'/"&#9;"}
    xml=${xml//$'\n'/"&#10;"}
    form "  <property name=\"windowTitle\"><string>$xml</string></property>" '' >"$work/caption.ui"
    "$compiler" --page "$work/caption.ui" "$sheet" "$work/caption.html" || return 1
    printf 'include(%s)\nfile(WRITE %s "${caption}|${background}")\n' "$work/caption.cmake" "$work/got" \
        >"$work/read.cmake"
    cmake -P "$work/read.cmake" || return 1
    [ "$(cat "$work/got")" = "$title|#ffffff" ] || { echo "  read: $(cat "$work/got")"; return 1; }
}
check "the caption as the page's files take it" caption
checks_summary
