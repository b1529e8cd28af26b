#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The form compiler turns a description into data or refuses it, naming the file, the line
# and what it expected: nothing is dropped without a word. Usage: FormCompilerTest.sh COMPILER
set -euo pipefail
compiler=$1
here=$(cd "$(dirname "$0")" && pwd)
sheet=$here/../../vcl/web/WebPage.css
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
    form "$3" "${4:-}" >"$work/case.ui"
    refused "$1" "$2"
}
refuses_file() { # line, expected words, the whole file's lines
    printf '%s\n' "${@:3}" >"$work/case.ui"
    refused "$1" "$2"
}
refused() { # line, expected words: for the file case.ui
    local ui=$work/case.ui out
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

check "a tab stop that is no name" refuses 11 'expected a name of letters, digits and _, found "Edit 1"' \
    "$(edit '')" ' <tabstops><tabstop>Edit 1</tabstop></tabstops>'

# The message names what it found, however long, after the reader has read past it.
check "an element in connections, named" refuses 8 \
    'expected <connections/> empty: handlers are bound by OnClick, found <AAAAAAAAAAAAAAAAAAAAAActions>' '' \
    ' <connections><AAAAAAAAAAAAAAAAAAAAAActions/></connections>'
# Each number within what its use can take: a font height the page negates, a place and a
# size that the back-ends add and scale.
check "a font height beyond the range" refuses 6 'expected a number from -32767 to 32767, found -2147483648' \
    '  <property name="FontHeight"><number>-2147483648</number></property>'
check "a place beyond the range" refuses 7 'expected a number from -32768 to 32767, found 32768' \
    "$(edit '<property name="geometry"><rect><x>32768</x><y>8</y><width>80</width><height>21</height></rect></property>')"
check "a negative size" refuses 7 'expected a number from 0 to 32767, found -1' \
    "$(edit '<property name="geometry"><rect><x>8</x><y>8</y><width>-1</width><height>21</height></rect></property>')"
# Names go into the C++, the page's markup and its style as they are: only identifiers.
for name in 'E&lt;/style&gt;&lt;script&gt;' 'E%2' '1Edit' 'Edit 1' 'Édit' 'Edit1&#10;'; do
    check "a control named $name" refuses 6 'expected a name of letters, digits and _, found "' \
        "  <widget class=\"TEdit\" name=\"$name\">"
done
check "a form named as no identifier" refuses_file 3 'expected a name of letters, digits and _, found "Form-1"' \
    '<ui version="4.0">' ' <class>TForm1</class>' ' <widget class="TForm" name="Form-1">'
check "a class named as no identifier" refuses_file 2 'expected a name of letters, digits and _, found "TForm1;"' \
    '<ui version="4.0">' ' <class>TForm1;</class>'
check "a handler named as no identifier" refuses 7 'expected a name of letters, digits and _, found "Click()"' \
    "$(printf '  <widget class="TSpeedButton" name="SpeedButton1">\n   %s\n   %s\n  </widget>' \
        '<property name="OnClick"><string>Click()</string></property>' "$geometry")"
check "a font name that would end its string" refuses 6 \
    'expected a font name without quotes, backslashes, < or >, found "a"b"' \
    '  <property name="font"><font><family>a"b</family></font></property>'
# A repeated element, stray text and what the reader does not know: refused, never dropped.
check "a second class" refuses 8 'a second <class>' '' ' <class>TForm2</class>'
check "a second form" refuses 8 'a second <widget>' '' ' <widget class="TForm" name="Form2"/>'
check "a second tab order" refuses 12 'a second <tabstops>' "$(edit '')" ' <tabstops/>'$'\n'' <tabstops/>'
check "text between elements" refuses 6 'expected an element, found the text "stray"' '  stray'
check "text in a rectangle" refuses 7 'expected an element, found the text "8"' \
    "$(edit '<property name="geometry"><rect>8<x>8</x><y>8</y><width>80</width><height>21</height></rect></property>')"
check "an element in a text" refuses 7 'expected text, found <b>' \
    "$(edit '<property name="text"><string>a<b/></string></property>')"
check "another version" refuses_file 1 '<ui>: expected version to be 4.0, found "5.0"' '<ui version="5.0">'
check "no version" refuses_file 1 '<ui> needs a version' '<ui>'
check "an unknown attribute" refuses 7 '<property>: attribute lang is not understood' \
    "$(edit '<property name="text" lang="en"><string>0</string></property>')"
check "a namespace" refuses_file 1 '<ui>: expected no namespace' '<ui xmlns="urn:x" version="4.0">'
check "a document type" refuses_file 1 'expected an element, found DTD' '<!DOCTYPE ui [<!ENTITY a "b">]>' '<ui/>'
check "what follows the form" refuses 9 'Extra content at end of document' '' '</ui>'$'\n''<ui>'

# Per cent signs are ordinary characters: each value put in once, never read for another's
# place (a caption "50%1" once moved every later field along one).
per_cent() {
    form "  <property name=\"windowTitle\"><string>50%1</string></property>
  <widget class=\"TLabel\" name=\"Label1\">
   <property name=\"text\"><string>e %5 off</string></property>
   $geometry
  </widget>" '' >"$work/cent.ui"
    "$compiler" "$work/cent.ui" Unit1.h "$work/cent.cpp" &&
        "$compiler" --page "$work/cent.ui" "$sheet" "$work/cent.html" || return 1
    local want
    for want in '    .Caption = u"50%1",' '    .ClientHeight = 50,' '    .BorderStyle = TBorderStyle::bsSizeable,' \
        '.Height = 21, .Text = u"e %5 off", .AccessibleName = u"",'; do
        grep -qF -- "$want" "$work/cent.cpp" || { echo "  no $want in: $(cat "$work/cent.cpp")"; return 1; }
    done
    grep -qF 'aria-label="50%1"' "$work/cent.html" && grep -qF '>e %5 off</div>' "$work/cent.html" &&
        grep -qF $'#Form1 {\n  width: 100px;\n  height: 50px;' <(tr '\n' '\1' <"$work/cent.css" | tr '\1' '\n') &&
        grep -qF 'set(caption "50%1")' "$work/cent.cmake" || { echo "  wrote: $(cat "$work/cent.html" "$work/cent.css")"; return 1; }
}
check "a per cent sign in a caption" per_cent

# A character beyond the first plane is one universal character name: a surrogate may not be named.
astral() {
    form '  <property name="windowTitle"><string>&#x1F600;</string></property>' '' >"$work/astral.ui"
    "$compiler" "$work/astral.ui" Unit1.h "$work/astral.cpp" &&
        grep -qF '.Caption = u"\U0001f600",' "$work/astral.cpp" || { echo "  wrote: $(grep Caption "$work/astral.cpp")"; return 1; }
}
check "a character beyond the first plane" astral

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
        grep -qF '<main id="Form1" class="brywen-form" aria-label="" data-first-stop="Edit2" ' "$work/stops.html" || {
        echo "  wrote: $(grep -F '<main' "$work/stops.html")"
        return 1
    }
    form "$(label Label1 '')" '' >"$work/nostops.ui"
    "$compiler" --page "$work/nostops.ui" "$sheet" "$work/nostops.html" &&
        ! grep -qF 'data-first-stop' "$work/nostops.html"
}
check "the page's first tab stop" first_stop

# What the early script applies of the core's rules until the program comes, as the core has
# them: what an entry selects (Tab's first and later, a press's, the window's, an unknown
# cause's), the button that presses, the button's bounds in the form's units.
early_rules() {
    form "$(printf '  <widget class="TSpeedButton" name="SpeedButton1">\n   %s\n  </widget>' "$geometry")" '' \
        >"$work/early.ui"
    "$compiler" --page "$work/early.ui" "$sheet" "$work/early.html" &&
        grep -qF ' data-selects="11001010" data-press-button="0">' "$work/early.html" &&
        grep -qF '<div id="SpeedButton1" class="brywen-button" role="button" data-bounds="8 8 80 21">' \
            "$work/early.html" || {
        echo "  wrote: $(grep -F -e '<main' -e 'SpeedButton1' "$work/early.html")"
        return 1
    }
}
check "the page's rules for before the program" early_rules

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
