// SPDX-License-Identifier: MIT
// The form compiler on any bytes as a description: refused with "FILE:LINE: why", or compiled,
// and then every writer's output read back and held against the description, as a plain scan of
// the XML of its own finds it: each string in the C++ as its literal, each name in the page's
// style as written, nothing able to end the style or the markup, no per cent sign expanded.
#include "FormReader.h"
#include "FormWriter.h"
#include "PageWriter.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

// Filled once by LLVMFuzzerInitialize before the first input, then only read, when each compiled
// form's style is written.
QString Sheet;
const QString Path = QStringLiteral("fuzz.ui");

// Ends the process with abort, so the fuzzer keeps the input as a crash. It does not return, so
// the checks can go on after a failed condition without an else.
[[noreturn]] void Fail(const char* What, const QString& Got, const QString& Expected = QString())
{
    std::fprintf(stderr, "%s:\n got: %s\n expected: %s\n", What, Got.toUtf8().constData(),
                 Expected.toUtf8().constData());
    std::abort();
}

void Expect(const char* What, const QString& Got, const QString& Expected)
{
    if (Got != Expected)
        Fail(What, Got, Expected);
}

// One widget as the scan finds it: its attributes, and each value under its property's name
// ("geometry.x" for a rectangle's part).
struct Widget
{
    QString Class;
    QString Name;
    // An absent key reads back as an empty string, so most checks treat a property left out and an
    // empty one alike. A key set twice keeps its last value.
    QHash<QString, QString> Values;
};

struct Description
{
    QString ClassName;
    QList<Widget> Widgets; // the form first
    QStringList TabStops;
};

// The description's values by element, whatever their order: a flat pass that remembers only
// the widget and the property it is in. It runs only on what the reader took.
Description Scan(const QByteArray& Bytes)
{
    Description D;
    QXmlStreamReader Xml(Bytes);
    // Property stays set while the elements inside it are read, so the x of a rect under the
    // property "geometry" is stored as "geometry.x".
    QString Property, Text;
    // Depth counts the open elements. Skipping is zero outside customwidgets; inside, it counts
    // the open elements from customwidgets inwards and is back at zero when that element ends.
    int Depth = 0, Skipping = 0;
    while (!Xml.atEnd()) {
        Xml.readNext();
        if (Xml.isStartElement()) {
            ++Depth;
            Text.clear();
            const QString Name = Xml.name().toString();
            if (Skipping || Name == u"customwidgets")
                ++Skipping;
            else if (Name == u"widget")
                D.Widgets.append({Xml.attributes().value(QStringLiteral("class")).toString(),
                                  Xml.attributes().value(QStringLiteral("name")).toString(),
                                  {}});
            else if (Name == u"property")
                Property = Xml.attributes().value(QStringLiteral("name")).toString();
        } else if (Xml.isCharacters()) {
            // Appended, not assigned, since the stream reader may hand over one element's text in
            // several pieces.
            Text += Xml.text();
        } else if (Xml.isEndElement()) {
            // Lowered before the tests below, so at its end tag a direct child of the root sees 1:
            // the root made it 1, the child 2, and the end tag 1 again. Only such a class element
            // names the form.
            --Depth;
            const QString Name = Xml.name().toString();
            if (Skipping) {
                --Skipping;
            } else if (Name == u"class" && Depth == 1) {
                D.ClassName = Text;
            } else if (Name == u"tabstop") {
                D.TabStops << Text;
            } else if (Name == u"x" || Name == u"y" || Name == u"width" || Name == u"height") {
                // The value goes to the widget opened last, so a widget's properties have to stand
                // before its child widgets. Going through a number drops spelling: "+007" is
                // stored as "7", as the C++ and the style are expected to write it.
                D.Widgets.last().Values[Property + u'.' + Name] = QString::number(Text.toLongLong());
            } else if (Name == u"number") {
                D.Widgets.last().Values[Property] = QString::number(Text.toLongLong());
            } else if (Name == u"string" || Name == u"family" || Name == u"set") {
                D.Widgets.last().Values[Property] = Text;
            }
            Text.clear();
        }
    }
    // The loop also stops at malformed XML, because atEnd is true after an error, so the two
    // endings are told apart here.
    if (Xml.hasError())
        Fail("the scan found an error the reader let through", Xml.errorString());
    return D;
}

// A C++ UTF-16 literal's text, read back: only printable ASCII and universal character names.
QString Unliteral(const QString& Literal)
{
    // The printable range takes in the quote and the backslash too, so the shape alone does not
    // refuse a bare quote; the loop below does.
    static const QRegularExpression Shape(
        QStringLiteral("\\Au\"(?:[\\x20-\\x7e]|\\\\u[0-9a-f]{4}|\\\\U[0-9a-f]{8})*\"\\z"));
    if (!Shape.match(Literal).hasMatch())
        Fail("a literal of another shape", Literal);
    QList<char32_t> Out;
    // Begins after the opening u and quote, and stops before the closing quote.
    for (qsizetype I = 2; I < Literal.size() - 1;) {
        const QChar C = Literal[I];
        // A bare quote would end the literal early. A question mark could be part of a trigraph,
        // which C++ before C++17 replaces even inside a literal.
        if (C == u'"' || C == u'?')
            Fail("a quote or a question mark written as itself", Literal);
        if (C != u'\\') {
            Out << C.unicode();
            ++I;
            continue;
        }
        const int Digits = Literal[I + 1] == u'u' ? 4 : 8;
        const uint Code = Literal.mid(I + 2, Digits).toUInt(nullptr, 16);
        if ((Code >= 0xD800 && Code <= 0xDFFF) || Code > 0x10FFFF || (Digits == 8 && Code <= 0xFFFF))
            Fail("a universal character name C++ refuses", Literal);
        Out << Code;
        I += 2 + Digits;
    }
    return QString::fromUcs4(Out.constData(), Out.size());
}

// Each ".Field = value" of the C++, in order, its literals read back.
QStringList CppFields(const QString& Cpp)
{
    static const QRegularExpression Field(QStringLiteral(
        "\\.([A-Za-z]+) = (u\"[^\"]*\"|-?[0-9]+|T[A-Za-z]+::[A-Za-z]+|\\{\\}|Described[A-Za-z]+)"));
    QStringList Out;
    // A match takes in its whole literal and the search goes on behind it, so a caption that reads
    // ".Left = 5" is not counted as a field.
    for (const QRegularExpressionMatch& M : Field.globalMatch(Cpp)) {
        const QString Value = M.captured(2);
        Out << M.captured(1) + u'=' + (Value.startsWith(u"u\"") ? Unliteral(Value) : Value);
    }
    return Out;
}

// What the scan says the C++ holds, in the writer's order.
QStringList ExpectedFields(const Description& D)
{
    QStringList Out;
    const auto Value = [](const Widget& W, const QString& Key, const QString& Default = QString()) {
        return W.Values.value(Key, Default);
    };
    // Looks for the horizontal flag anywhere in the set: "Qt::AlignRight|Qt::AlignVCenter" gives
    // taRightJustify. A set without one, or no set at all, gives taLeftJustify.
    const auto Alignment = [](const QString& Set) {
        return Set.contains(u"AlignHCenter") ? QStringLiteral("taCenter")
               : Set.contains(u"AlignRight") ? QStringLiteral("taRightJustify")
                                             : QStringLiteral("taLeftJustify");
    };
    const QHash<QString, QString> Kinds = {{QStringLiteral("TEdit"), QStringLiteral("ckEdit")},
                                           {QStringLiteral("TLabel"), QStringLiteral("ckLabel")},
                                           {QStringLiteral("TSpeedButton"), QStringLiteral("ckSpeedButton")}};
    // Entry 0 is the form; its fields follow those of all the controls. A class outside Kinds
    // gives "?", which the pattern in CppFields cannot capture, so such a control fails the
    // comparison.
    for (qsizetype I = 1; I < D.Widgets.size(); ++I) {
        const Widget& W = D.Widgets[I];
        Out << QStringLiteral("Kind=TControlKind::") + Kinds.value(W.Class, QStringLiteral("?"))
            << QStringLiteral("Name=") + W.Name
            << QStringLiteral("Left=") + Value(W, QStringLiteral("geometry.x"))
            << QStringLiteral("Top=") + Value(W, QStringLiteral("geometry.y"))
            << QStringLiteral("Width=") + Value(W, QStringLiteral("geometry.width"))
            << QStringLiteral("Height=") + Value(W, QStringLiteral("geometry.height"))
            << QStringLiteral("Text=") + Value(W, QStringLiteral("text"))
            << QStringLiteral("AccessibleName=") + Value(W, QStringLiteral("accessibleName"))
            << QStringLiteral("AccessibleDescription=") + Value(W, QStringLiteral("accessibleDescription"))
            << QStringLiteral("Alignment=TAlignment::") + Alignment(Value(W, QStringLiteral("alignment")))
            << QStringLiteral("OnClick=") + Value(W, QStringLiteral("OnClick"));
    }
    const Widget& F = D.Widgets.first();
    Out << QStringLiteral("ClassName=") + D.ClassName << QStringLiteral("Name=") + F.Name
        << QStringLiteral("Caption=") + Value(F, QStringLiteral("windowTitle"))
        << QStringLiteral("Left=") + Value(F, QStringLiteral("geometry.x"))
        << QStringLiteral("Top=") + Value(F, QStringLiteral("geometry.y"))
        << QStringLiteral("ClientWidth=") + Value(F, QStringLiteral("geometry.width"))
        << QStringLiteral("ClientHeight=") + Value(F, QStringLiteral("geometry.height"))
        << QStringLiteral("BorderStyle=TBorderStyle::") +
               Value(F, QStringLiteral("BorderStyle"), QStringLiteral("bsSizeable"))
        << QStringLiteral("Color=TColor::") + Value(F, QStringLiteral("Color"), QStringLiteral("clDefault"))
        << QStringLiteral("FontName=") + Value(F, QStringLiteral("font"))
        << QStringLiteral("FontHeight=") +
               QString::number(Value(F, QStringLiteral("FontHeight"), QStringLiteral("0")).toInt())
        << (D.Widgets.size() > 1 ? QStringLiteral("Controls=DescribedControls")
                                 : QStringLiteral("Controls={}"))
        << (D.TabStops.isEmpty() ? QStringLiteral("TabOrder={}")
                                 : QStringLiteral("TabOrder=DescribedTabOrder"));
    return Out;
}

void CheckCpp(const Description& D, const QString& Cpp)
{
    // Joined into one text, so a missing, extra or misplaced field fails as surely as a wrong
    // value.
    Expect("the C++'s fields", CppFields(Cpp).join(u'\n'), ExpectedFields(D).join(u'\n'));
    // CppFields sees only names after a dot, so the class that the definition belongs to is
    // checked on its own.
    if (!Cpp.contains(QStringLiteral("\nconst TFormDescription ") + D.ClassName +
                      QStringLiteral("::Description = {\n")))
        Fail("the form class not named", Cpp, D.ClassName);
    if (!D.TabStops.isEmpty()) {
        static const QRegularExpression Stops(
            QStringLiteral("\nconstexpr std::u16string_view DescribedTabOrder\\[\\] = \\{([^\n]*)\\};\n"));
        const QRegularExpressionMatch M = Stops.match(Cpp);
        QStringList Got;
        // If the array is not found, the capture is empty and split still gives one empty piece,
        // which Unliteral refuses, so a missing array cannot pass.
        for (const QString& Stop : M.captured(1).split(QStringLiteral(", ")))
            Got << Unliteral(Stop);
        Expect("the tab order", Got.join(u'\n'), D.TabStops.join(u'\n'));
    }
}

// A facts table field or a CMake string read back: \t, \n, \r, and a backslash before any of
// Plain as that character.
QString Unescape(const QString& Field, const QString& Plain)
{
    QString Out;
    for (qsizetype I = 0; I < Field.size(); ++I) {
        if (Field[I] != u'\\') {
            Out += Field[I];
            continue;
        }
        // Takes the escaped character along with its backslash, so two backslashes and a t read as
        // one backslash and the letter t, not as a tab. A backslash at the very end leaves a null
        // character and fails.
        const QChar Next = I + 1 < Field.size() ? Field[++I] : QChar();
        if (Next == u't')
            Out += u'\t';
        else if (Next == u'n')
            Out += u'\n';
        else if (Next == u'r')
            Out += u'\r';
        else if (Plain.contains(Next))
            Out += Next;
        else
            Fail("an escape the writer does not make", Field);
    }
    return Out;
}

void CheckFacts(const Description& D, const QString& Facts)
{
    QStringList Rows = Facts.split(u'\n');
    // One heading row, one row for each widget and the empty piece after the last newline: a form
    // with two controls gives 3 + 2 = 5. A newline left raw in a value would add a row.
    if (Rows.size() != D.Widgets.size() + 2 || !Rows.last().isEmpty())
        Fail("the facts table's rows", Facts);
    for (qsizetype I = 0; I < D.Widgets.size(); ++I) {
        const QStringList Fields = Rows[I + 1].split(u'\t');
        // A tab left raw in a value would add a field and fail here.
        if (Fields.size() != 13)
            Fail("a facts row's fields", Rows[I + 1]);
        const Widget& W = D.Widgets[I];
        Expect("a facts row's name", Fields[0], W.Name);
        Expect("a facts row's text", Unescape(Fields[7], QStringLiteral("\\")),
               W.Values.value(I == 0 ? QStringLiteral("windowTitle") : QStringLiteral("text")));
    }
}

// Text as it must stand in the page's markup.
QString Escaped(const QString& Text)
{
    QString Out;
    // Each character is replaced once, so the ampersand of an inserted entity is not escaped
    // again: "<a&b" becomes "&lt;a&amp;b".
    for (const QChar C : Text)
        Out += C == u'&'   ? QStringLiteral("&amp;")
               : C == u'<' ? QStringLiteral("&lt;")
               : C == u'>' ? QStringLiteral("&gt;")
               : C == u'"' ? QStringLiteral("&quot;")
                           : QString(C);
    return Out;
}

void CheckFragment(const Description& D, const QString& Html)
{
    // Tags of known names with quoted attributes, and text with no character that could end one.
    static const QRegularExpression Shape(
        QStringLiteral("\\A(?:</?(?:main|h1|input|div|span)(?: [a-z-]+(?:=\"[^\"<>]*\")?)*>|[^<>\"]+)*\\z"));
    if (!Shape.match(Html).hasMatch())
        Fail("markup that a value can end", Html);
    qsizetype Tags = 4, Notes = 0; // <main>, <h1>, </h1>, </main>
    for (qsizetype I = 1; I < D.Widgets.size(); ++I) {
        const Widget& W = D.Widgets[I];
        // Counts start and end tags alike: one for an edit, a pair for a label, two pairs for a
        // speed button.
        Tags += W.Class == u"TEdit" ? 1 : W.Class == u"TLabel" ? 2 : 4;
        if (!W.Values.value(QStringLiteral("accessibleDescription")).isEmpty())
            ++Notes;
        // The closing quote keeps Edit1 from being found in the id of Edit10.
        const QString Id = QStringLiteral("id=\"") + W.Name + u'"';
        if (!Html.contains(Id))
            Fail("a control's element", Html, Id);
        const QString Text = Escaped(W.Values.value(QStringLiteral("text")));
        const QString Shown =
            W.Class == u"TEdit" ? QStringLiteral("value=\"") + Text + u'"' : u'>' + Text + u'<';
        if (!Html.contains(Shown))
            Fail("a control's text", Html, Shown);
    }
    // The shape above lets "<" stand only at the start of a tag, so counting it counts tags. A
    // described label and a plain edit give 4 + 2 + 1 + 2 = 9.
    if (Html.count(u'<') != Tags + 2 * Notes)
        Fail("tags the form does not make", Html);
    const QString Caption = Escaped(D.Widgets.first().Values.value(QStringLiteral("windowTitle")));
    if (!Html.contains(QStringLiteral("aria-label=\"") + Caption + u'"') ||
        !Html.contains(QStringLiteral("<h1 class=\"brywen-heading\">") + Caption + QStringLiteral("</h1>")))
        Fail("the caption", Html, Caption);
}

void CheckStyle(const Description& D, const QString& Css)
{
    // HTML ends a style element at its end tag even inside a CSS string, so quoting is not enough
    // and no "<" may appear.
    if (Css.contains(u'<'))
        Fail("a style that a value can end", Css);
    const Widget& F = D.Widgets.first();
    const QString Family = F.Values.value(QStringLiteral("font"));
    // The values go in through a single arg call, so a "%1" within the font's name is not taken
    // for a place to fill.
    const QString Form = QStringLiteral("\n#%1 {\n  width: %2px;\n  height: %3px;\n  font-family: %4")
                             .arg(F.Name, F.Values.value(QStringLiteral("geometry.width")),
                                  F.Values.value(QStringLiteral("geometry.height")),
                                  Family.isEmpty() ? QString() : u'"' + Family + u'"');
    if (!Css.contains(Form))
        Fail("the form's rule", Css, Form);
    // The sign is dropped for the page: -13 must give 13px. Zero or no height asks for no size.
    const int Height = F.Values.value(QStringLiteral("FontHeight")).toInt();
    if (Height != 0 &&
        !Css.contains(QStringLiteral("  font-size: %1px;\n").arg(QString::number(qAbs(Height)))))
        Fail("the font's size", Css, QString::number(Height));
    for (qsizetype I = 1; I < D.Widgets.size(); ++I) {
        const Widget& W = D.Widgets[I];
        const QString Rule = QStringLiteral("\n#%1 {\n  position: absolute;\n  left: %2px;\n  top: %3px;\n  "
                                            "width: %4px;\n  height: %5px;\n")
                                 .arg(W.Name, W.Values.value(QStringLiteral("geometry.x")),
                                      W.Values.value(QStringLiteral("geometry.y")),
                                      W.Values.value(QStringLiteral("geometry.width")),
                                      W.Values.value(QStringLiteral("geometry.height")));
        if (!Css.contains(Rule))
            Fail("a control's rule", Css, Rule);
    }
}

void CheckPageValues(const Description& D, const QString& Values)
{
    // The caption's capture cannot run past its closing quote: a quote or backslash counts as part
    // of it only when escaped.
    static const QRegularExpression Shape(QStringLiteral(
        "\\A# [^\n]*\nset\\(caption \"((?:[^\"\\\\\n\t\r]|\\\\[\\\\\"$tnr])*)\"\\)\nset\\(background "
        "\"#[0-9a-f]{6}\"\\)\n\\z"));
    const QRegularExpressionMatch M = Shape.match(Values);
    if (!M.hasMatch())
        Fail("the page's values", Values);
    Expect("the page's caption", Unescape(M.captured(1), QStringLiteral("\\\"$")),
           D.Widgets.first().Values.value(QStringLiteral("windowTitle")));
}

// The lines of the file, as XML counts them: a line ends at CR LF, CR or LF.
qsizetype Lines(QByteArray Bytes)
{
    // CR LF is folded first, or it would count as two line ends. "a\r\nb\rc" has three lines, and
    // empty input has one.
    return Bytes.replace("\r\n", "\n").replace('\r', '\n').count('\n') + 1;
}

} // namespace

// Called by libFuzzer once, before any input. An unreadable sheet stops the run at once.
extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    QFile File(QStringLiteral(BRYWEN_SHEET));
    if (!File.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", BRYWEN_SHEET);
        std::abort();
    }
    Sheet = QString::fromUtf8(File.readAll());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    const QByteArray Bytes(reinterpret_cast<const char*>(Data), static_cast<qsizetype>(Size));
    Form F;
    try {
        // Only a runtime_error counts as a refusal; any other exception leaves this function and
        // ends the run as a crash.
        F = ReadForm(Path, Bytes);
    } catch (const std::runtime_error& E) {
        // One line: the file, a line the description has, and why.
        static const QRegularExpression Refusal(QStringLiteral("\\Afuzz\\.ui:([1-9][0-9]*): [^\n]+\\z"));
        const QString Message = QString::fromStdString(E.what());
        const QRegularExpressionMatch M = Refusal.match(Message);
        if (!M.hasMatch() || M.captured(1).toLongLong() > Lines(Bytes))
            Fail("a refusal without the file, its line and why", Message);
        // A well-formed refusal is a pass, with nothing written to check.
        return 0;
    }
    const Description D = Scan(Bytes);
    // Has to come before the checks, which take the first widget as the form without looking.
    if (D.Widgets.isEmpty())
        Fail("a form compiled from no widget", QString::fromUtf8(Bytes));
    CheckCpp(D, Cpp(F, Path, QStringLiteral("Unit1.h")));
    CheckFacts(D, Facts(F));
    CheckFragment(D, Fragment(F));
    CheckStyle(D, Style(F, Sheet, QStringLiteral("WebPage.css")));
    CheckPageValues(D, PageValues(F));
    return 0;
}
