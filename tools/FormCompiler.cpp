// SPDX-License-Identifier: MIT
// Build tool: compiles a Qt Designer form into the data every back-end builds its window
// from, so that the .ui file stays the one place for the layout. It refuses, with the
// file and the line, whatever it would not turn into data. Beside the C++ it writes a
// table of the form's facts (OUT with .tsv for .cpp) for the tests and scripts to read.
// With --page it writes instead the form as the page shows it before its program arrives:
// the elements (an HTML fragment) and where each goes (stylesheet rules, since the page's
// policy refuses style attributes); the web back-end adopts them by id.
// Usage: FormCompiler FORM.ui HEADER OUT.cpp
//        FormCompiler --page FORM.ui FRAGMENT.html RULES.css
#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <optional>
#include <stdexcept>

namespace {

// The control classes a description may name, with the kind each is in the core and the
// properties it takes besides geometry.
struct Kind
{
    QString Class;
    QString Value; // the TControlKind
    QStringList Properties;
};

const QList<Kind>& Kinds()
{
    static const QList<Kind> Known = {
        {QStringLiteral("TEdit"),
         QStringLiteral("ckEdit"),
         {QStringLiteral("text"), QStringLiteral("accessibleName"), QStringLiteral("accessibleDescription")}},
        {QStringLiteral("TLabel"),
         QStringLiteral("ckLabel"),
         {QStringLiteral("text"), QStringLiteral("accessibleName"), QStringLiteral("accessibleDescription"),
          QStringLiteral("alignment")}},
        {QStringLiteral("TSpeedButton"),
         QStringLiteral("ckSpeedButton"),
         {QStringLiteral("text"), QStringLiteral("accessibleName"), QStringLiteral("accessibleDescription"),
          QStringLiteral("OnClick")}},
    };
    return Known;
}

struct Rect
{
    int X = 0, Y = 0, Width = 0, Height = 0;
};

struct Control
{
    QString Class;
    QString Kind;
    QString Name;
    std::optional<Rect> Geometry;
    QString Text;
    QString AccessibleName;
    QString AccessibleDescription;
    QString Alignment = QStringLiteral("taLeftJustify");
    QString OnClick;
};

struct Form
{
    QString ClassName;
    QString Name;
    std::optional<Rect> Geometry;
    QString Caption;
    QString FontName;
    int FontHeight = 0;
    QString BorderStyle = QStringLiteral("bsSizeable");
    QString Color = QStringLiteral("clDefault");
    QList<Control> Controls;
    QStringList TabOrder;
};

class Reader
{
public:
    Reader(const QString& Path, QIODevice* Device) : FPath(Path), FXml(Device) {}

    Form Read();

private:
    // At the line the reader is on, unless another is named.
    [[noreturn]] void Fail(const QString& What, qint64 Line = 0) const
    {
        throw std::runtime_error(QStringLiteral("%1:%2: %3")
                                     .arg(FPath)
                                     .arg(Line ? Line : FXml.lineNumber())
                                     .arg(What)
                                     .toStdString());
    }
    QString Found() const
    {
        if (FXml.hasError())
            return FXml.errorString();
        if (FXml.isStartElement())
            return QStringLiteral("<%1>").arg(FXml.name());
        if (FXml.isEndElement())
            return QStringLiteral("</%1>").arg(FXml.name());
        return QStringLiteral("the end of the file");
    }
    // The next child element of the current one, or false at its end.
    bool NextChild()
    {
        if (FXml.readNextStartElement())
            return true;
        if (FXml.hasError())
            Fail(FXml.errorString());
        return false;
    }
    void Enter(QStringView Name)
    {
        if (!NextChild() || FXml.name() != Name)
            Fail(QStringLiteral("expected <%1>, found %2").arg(Name, Found()));
    }
    void Leave()
    {
        if (NextChild())
            Fail(QStringLiteral("expected the end of the element, found %1").arg(Found()));
    }
    QString Attribute(const QString& Name)
    {
        const QString Value = FXml.attributes().value(Name).toString();
        if (Value.isEmpty())
            Fail(QStringLiteral("<%1> needs a %2").arg(FXml.name(), Name));
        return Value;
    }
    QString Text()
    {
        const QString Value = FXml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (FXml.hasError())
            Fail(QStringLiteral("expected text, found %1").arg(FXml.errorString()));
        return Value;
    }
    int Number()
    {
        const QString Value = Text();
        bool Ok = false;
        const long long N = Value.toLongLong(&Ok);
        static const QRegularExpression Plain(QStringLiteral("^-?[0-9]{1,10}$"));
        if (!Ok || !Plain.match(Value).hasMatch() || N < std::numeric_limits<int>::min() ||
            N > std::numeric_limits<int>::max())
            Fail(QStringLiteral("expected a whole number, found \"%1\"").arg(Value));
        return static_cast<int>(N);
    }

    // The one value inside a <property>, of the type it must have.
    QString StringValue()
    {
        Enter(u"string");
        const QString Value = Text();
        Leave();
        return Value;
    }
    int NumberValue()
    {
        Enter(u"number");
        const int Value = Number();
        Leave();
        return Value;
    }
    Rect RectValue()
    {
        Enter(u"rect");
        Rect R;
        for (auto [Name, Field] :
             {std::pair{u"x", &R.X}, {u"y", &R.Y}, {u"width", &R.Width}, {u"height", &R.Height}}) {
            Enter(Name);
            *Field = Number();
        }
        if (R.Width < 0 || R.Height < 0)
            Fail(QStringLiteral("expected a size of 0 or more"));
        Leave();
        Leave();
        return R;
    }
    QString FontValue()
    {
        Enter(u"font");
        Enter(u"family");
        const QString Family = Text();
        Leave();
        Leave();
        return Family;
    }
    QString EnumValue(const QStringList& Allowed)
    {
        const QString Value = StringValue();
        if (!Allowed.contains(Value))
            Fail(QStringLiteral("expected one of %1, found %2")
                     .arg(Allowed.join(QStringLiteral(", ")), Value));
        return Value;
    }
    QString AlignmentValue();

    // Reads the properties and children of a <widget>, handing each property to Take.
    template <class F> void Properties(const QString& Owner, F&& Take);
    void ReadForm(Form& F);
    Control ReadControl();
    void ReadTabStops(Form& F);

    QString FPath;
    QXmlStreamReader FXml;
};

QString Reader::AlignmentValue()
{
    Enter(u"set");
    const QString Value = Text();
    Leave();
    // Only the horizontal alignment becomes data; the label draws from its top.
    QString Horizontal;
    for (const QString& Flag : Value.split(u'|')) {
        const QString Name = Flag.trimmed();
        QString Is;
        if (Name == u"Qt::AlignLeft")
            Is = QStringLiteral("taLeftJustify");
        else if (Name == u"Qt::AlignHCenter")
            Is = QStringLiteral("taCenter");
        else if (Name == u"Qt::AlignRight")
            Is = QStringLiteral("taRightJustify");
        else if (Name != u"Qt::AlignTop")
            Fail(QStringLiteral(
                     "expected Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight or Qt::AlignTop, found %1")
                     .arg(Name));
        if (!Is.isEmpty() && !Horizontal.isEmpty() && Is != Horizontal)
            Fail(QStringLiteral("expected one horizontal alignment, found %1").arg(Value));
        if (!Is.isEmpty())
            Horizontal = Is;
    }
    return Horizontal.isEmpty() ? QStringLiteral("taLeftJustify") : Horizontal;
}

template <class F> void Reader::Properties(const QString& Owner, F&& Take)
{
    QSet<QString> Seen;
    while (NextChild()) {
        if (FXml.name() != u"property")
            return; // a <widget>: the caller's
        const QString Name = Attribute(QStringLiteral("name"));
        if (Seen.contains(Name))
            Fail(QStringLiteral("%1: property %2 is given twice").arg(Owner, Name));
        Seen.insert(Name);
        // Each value reader takes the property's closing tag too.
        if (!Take(Name))
            Fail(QStringLiteral("%1: property %2 is not understood").arg(Owner, Name));
    }
}

Control Reader::ReadControl()
{
    Control C;
    C.Class = Attribute(QStringLiteral("class"));
    C.Name = Attribute(QStringLiteral("name"));
    const Kind* K = nullptr;
    for (const Kind& Known : Kinds())
        if (Known.Class == C.Class)
            K = &Known;
    if (!K)
        Fail(QStringLiteral("%1: class %2 is not understood").arg(C.Name, C.Class));
    C.Kind = K->Value;
    Properties(C.Name, [&](const QString& Name) {
        if (Name == u"geometry")
            C.Geometry = RectValue();
        else if (!K->Properties.contains(Name))
            return false;
        else if (Name == u"text")
            C.Text = StringValue();
        else if (Name == u"accessibleName")
            C.AccessibleName = StringValue();
        else if (Name == u"accessibleDescription")
            C.AccessibleDescription = StringValue();
        else if (Name == u"alignment")
            C.Alignment = AlignmentValue();
        else if (Name == u"OnClick")
            C.OnClick = StringValue();
        return true;
    });
    if (!FXml.isEndElement())
        Fail(QStringLiteral("%1: expected </widget>, found %2: a control holds no other")
                 .arg(C.Name, Found()));
    if (!C.Geometry)
        Fail(QStringLiteral("%1: expected a geometry").arg(C.Name));
    return C;
}

void Reader::ReadForm(Form& F)
{
    if (Attribute(QStringLiteral("class")) != u"TForm")
        Fail(QStringLiteral("expected the form, <widget class=\"TForm\">"));
    F.Name = Attribute(QStringLiteral("name"));
    Properties(F.Name, [&](const QString& Name) {
        if (Name == u"geometry")
            F.Geometry = RectValue();
        else if (Name == u"windowTitle")
            F.Caption = StringValue();
        else if (Name == u"font")
            F.FontName = FontValue();
        else if (Name == u"FontHeight")
            F.FontHeight = NumberValue();
        else if (Name == u"BorderStyle")
            F.BorderStyle = EnumValue({QStringLiteral("bsSizeable"), QStringLiteral("bsDialog")});
        else if (Name == u"Color")
            F.Color = EnumValue({QStringLiteral("clDefault"), QStringLiteral("clBtnFace")});
        else
            return false;
        return true;
    });
    while (FXml.isStartElement()) {
        if (FXml.name() != u"widget")
            Fail(QStringLiteral("%1: expected <property> or <widget>, found %2").arg(F.Name, Found()));
        const qint64 Line = FXml.lineNumber();
        Control C = ReadControl();
        for (const Control& Other : F.Controls)
            if (Other.Name == C.Name)
                Fail(QStringLiteral("%1: a second control of that name").arg(C.Name), Line);
        F.Controls << C;
        NextChild();
    }
    if (!F.Geometry)
        Fail(QStringLiteral("%1: expected a geometry").arg(F.Name));
}

void Reader::ReadTabStops(Form& F)
{
    while (NextChild()) {
        if (FXml.name() != u"tabstop")
            Fail(QStringLiteral("expected <tabstop>, found %1").arg(Found()));
        const QString Stop = Text();
        bool Known = false;
        for (const Control& C : F.Controls)
            Known = Known || C.Name == Stop;
        if (!Known || F.TabOrder.contains(Stop))
            Fail(QStringLiteral("expected a control not yet in the tab order, found %1").arg(Stop));
        F.TabOrder << Stop;
    }
}

Form Reader::Read()
{
    Form F;
    if (!NextChild() || FXml.name() != u"ui")
        Fail(QStringLiteral("expected a Designer form, <ui>, found %1").arg(Found()));
    bool HaveForm = false;
    while (NextChild()) {
        const QStringView Name = FXml.name();
        if (Name == u"class") {
            F.ClassName = Text();
        } else if (Name == u"widget" && !HaveForm) {
            ReadForm(F);
            HaveForm = true;
        } else if (Name == u"tabstops" && HaveForm) {
            ReadTabStops(F);
        } else if (Name == u"connections" || Name == u"resources") {
            if (NextChild())
                Fail(QStringLiteral("expected <%1/> empty: handlers are bound by OnClick, found %2")
                         .arg(Name, Found()));
        } else if (Name == u"customwidgets") {
            FXml.skipCurrentElement(); // Designer's own: how to show our classes while editing
        } else {
            Fail(QStringLiteral("expected <class>, <widget>, <tabstops>, <customwidgets>, <resources> or "
                                "<connections>, found %1")
                     .arg(Found()));
        }
    }
    if (F.ClassName.isEmpty() || !HaveForm)
        Fail(QStringLiteral("expected a <class> and a form <widget>"));
    return F;
}

// A C++ UTF-16 literal; everything but plain printable ASCII as a universal character name.
QString Literal(const QString& Text)
{
    QString Out = QStringLiteral("u\"");
    for (const QChar C : Text) {
        if (C.unicode() >= 0x20 && C.unicode() < 0x7F && C != u'"' && C != u'\\' && C != u'?')
            Out += C;
        else
            Out += QStringLiteral("\\u%1").arg(C.unicode(), 4, 16, QChar(u'0'));
    }
    return Out + u'"';
}

QString Cpp(const Form& F, const QString& Source, const QString& Header)
{
    QString Out = QStringLiteral("// Generated by FormCompiler from %1: edit that file, not this one.\n"
                                 "#include \"%2\"\n\nnamespace {\n\n")
                      .arg(Source, Header);
    // C++ has no empty arrays: an empty list is an empty span.
    if (!F.Controls.isEmpty()) {
        Out += QStringLiteral("constexpr TControlDescription DescribedControls[] = {\n");
        for (const Control& C : F.Controls) {
            const Rect& R = *C.Geometry;
            Out += QStringLiteral(
                       "    {.Kind = TControlKind::%1, .Name = %2, .Left = %3, .Top = %4, .Width = %5, "
                       ".Height = %6, .Text = %7, .AccessibleName = %8, .AccessibleDescription = %9, "
                       ".Alignment = TAlignment::%10, .OnClick = %11},\n")
                       .arg(C.Kind, Literal(C.Name))
                       .arg(R.X)
                       .arg(R.Y)
                       .arg(R.Width)
                       .arg(R.Height)
                       .arg(Literal(C.Text), Literal(C.AccessibleName), Literal(C.AccessibleDescription),
                            C.Alignment, Literal(C.OnClick));
        }
        Out += QStringLiteral("};\n\n");
    }
    if (!F.TabOrder.isEmpty()) {
        QStringList Stops;
        for (const QString& Stop : F.TabOrder)
            Stops << Literal(Stop);
        Out += QStringLiteral("constexpr std::u16string_view DescribedTabOrder[] = {%1};\n\n")
                   .arg(Stops.join(QStringLiteral(", ")));
    }
    Out += QStringLiteral("} // namespace\n\n");
    const Rect& R = *F.Geometry;
    Out +=
        QStringLiteral("const TFormDescription %1::Description = {\n    .ClassName = %2,\n    .Name = %3,\n"
                       "    .Caption = %4,\n    .Left = %5,\n    .Top = %6,\n    .ClientWidth = %7,\n"
                       "    .ClientHeight = %8,\n    .BorderStyle = TBorderStyle::%9,\n")
            .arg(F.ClassName, Literal(F.ClassName), Literal(F.Name), Literal(F.Caption))
            .arg(R.X)
            .arg(R.Y)
            .arg(R.Width)
            .arg(R.Height)
            .arg(F.BorderStyle);
    Out += QStringLiteral("    .Color = TColor::%1,\n    .FontName = %2,\n    .FontHeight = %3,\n"
                          "    .Controls = %4,\n    .TabOrder = %5,\n};\n")
               .arg(F.Color, Literal(F.FontName))
               .arg(F.FontHeight)
               .arg(F.Controls.isEmpty() ? QStringLiteral("{}") : QStringLiteral("DescribedControls"),
                    F.TabOrder.isEmpty() ? QStringLiteral("{}") : QStringLiteral("DescribedTabOrder"));
    return Out;
}

// A field of the facts table: tabs, line breaks and backslashes escaped.
QString Field(QString Text)
{
    return Text.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'\t', QStringLiteral("\\t"))
        .replace(u'\n', QStringLiteral("\\n"))
        .replace(u'\r', QStringLiteral("\\r"));
}

// One row for the form (its class the form's own, its font), then one for each control in
// the description's order (its index counts from 0); tab is the place in the tab order,
// empty for a control that is none.
QString Facts(const Form& F)
{
    QString Out = QStringLiteral(
        "name\tclass\tindex\tleft\ttop\twidth\theight\ttext\taccessibleName\ttab\tfont\tfontHeight\t"
        "accessibleDescription\n");
    const auto Row = [&](const QString& Name, const QString& Class, const QString& Index, const Rect& R,
                         const QString& Text, const QString& AccessibleName, const QString& Tab,
                         const QString& FontName, const QString& FontHeight, const QString& Description) {
        Out += QStringList{Field(Name),
                           Class,
                           Index,
                           QString::number(R.X),
                           QString::number(R.Y),
                           QString::number(R.Width),
                           QString::number(R.Height),
                           Field(Text),
                           Field(AccessibleName),
                           Tab,
                           Field(FontName),
                           FontHeight,
                           Field(Description)}
                   .join(u'\t') +
               u'\n';
    };
    Row(F.Name, F.ClassName, QString(), *F.Geometry, F.Caption, QString(), QString(), F.FontName,
        QString::number(F.FontHeight), QString());
    for (qsizetype I = 0; I < F.Controls.size(); ++I) {
        const Control& C = F.Controls[I];
        const qsizetype Tab = F.TabOrder.indexOf(C.Name);
        Row(C.Name, C.Class, QString::number(I), *C.Geometry, C.Text, C.AccessibleName,
            Tab < 0 ? QString() : QString::number(Tab), QString(), QString(), C.AccessibleDescription);
    }
    return Out;
}

// The page's form, which the web back-end adopts: geometry and look as rules (the page's
// policy refuses style attributes), the rest as attributes. The back-end keeps the facts
// the core decides (a label's live region, the tab stops) and sets them again on adoption.
QString Html(QString Text)
{
    return Text.replace(u'&', QStringLiteral("&amp;"))
        .replace(u'<', QStringLiteral("&lt;"))
        .replace(u'>', QStringLiteral("&gt;"))
        .replace(u'"', QStringLiteral("&quot;"));
}

// A CSS string: quotes and backslashes dropped, as the back-end drops them from a font name.
QString CssString(QString Text)
{
    return u'"' + Text.remove(u'"').remove(u'\\').remove(u'<') + u'"';
}

QString Fragment(const Form& F)
{
    QString Out = QStringLiteral("<main id=\"%1\" class=\"brywen-form\" aria-label=\"%2\">\n"
                                 "<h1 class=\"brywen-heading\">%3</h1>\n")
                      .arg(Html(F.Name), Html(F.Caption), Html(F.Caption));
    // Reading order: top to bottom, then left to right, as the back-end places them.
    QList<const Control*> Order;
    for (const Control& C : F.Controls)
        Order << &C;
    std::stable_sort(Order.begin(), Order.end(), [](const Control* A, const Control* B) {
        return A->Geometry->Y != B->Geometry->Y ? A->Geometry->Y < B->Geometry->Y
                                                : A->Geometry->X < B->Geometry->X;
    });
    QString Notes;
    for (const Control* C : Order) {
        QString Aria;
        if (!C->AccessibleName.isEmpty())
            Aria += QStringLiteral(" aria-label=\"%1\"").arg(Html(C->AccessibleName));
        if (!C->AccessibleDescription.isEmpty()) {
            Aria += QStringLiteral(" aria-describedby=\"%1-description\"").arg(Html(C->Name));
            Notes += QStringLiteral("<span hidden id=\"%1-description\">%2</span>\n")
                         .arg(Html(C->Name), Html(C->AccessibleDescription));
        }
        // Whatever is typed is the program's to judge: no filter, no digits-only keyboard,
        // nothing remembered or corrected.
        if (C->Kind == u"ckEdit")
            Out +=
                QStringLiteral(
                    "<input id=\"%1\" class=\"brywen-edit\" type=\"text\" value=\"%2\" autocomplete=\"off\" "
                    "spellcheck=\"false\" autocapitalize=\"off\" autocorrect=\"off\" tabindex=\"%3\"%4>\n")
                    .arg(Html(C->Name), Html(C->Text),
                         F.TabOrder.contains(C->Name) ? QStringLiteral("0") : QStringLiteral("-1"), Aria);
        else if (C->Kind == u"ckLabel")
            // Known by its text, not by a name of its own: a live region, as the core rules.
            Out +=
                QStringLiteral("<div id=\"%1\" class=\"brywen-label\"%2%3>%4</div>\n")
                    .arg(Html(C->Name),
                         C->AccessibleName.isEmpty() ? QStringLiteral(" role=\"status\" aria-live=\"polite\"")
                                                     : QString(),
                         Aria, Html(C->Text));
        else
            Out += QStringLiteral(
                       "<div id=\"%1\" class=\"brywen-button\" role=\"button\"%2><span>%3</span></div>\n")
                       .arg(Html(C->Name), Aria, Html(C->Text));
    }
    return Out + Notes + QStringLiteral("</main>\n");
}

QString Rules(const Form& F)
{
    const Rect& R = *F.Geometry;
    QString Font = F.FontName.isEmpty() ? QString() : CssString(F.FontName) + QStringLiteral(", ");
    QString Out =
        QStringLiteral("#%1 {\n  width: %2px;\n  height: %3px;\n  font-family: %4\"Liberation Sans\", "
                       "Arial, Helvetica, sans-serif;\n")
            .arg(F.Name)
            .arg(R.Width)
            .arg(R.Height)
            .arg(Font);
    if (F.FontHeight != 0)
        Out += QStringLiteral("  font-size: %1px;\n").arg(F.FontHeight < 0 ? -F.FontHeight : F.FontHeight);
    // The back-end's fixed colours.
    Out += QStringLiteral("  background-color: %1;\n}\n")
               .arg(F.Color == u"clBtnFace" ? QStringLiteral("#f0f0f0") : QStringLiteral("#ffffff"));
    for (const Control& C : F.Controls) {
        const Rect& G = *C.Geometry;
        Out += QStringLiteral("\n#%1 {\n  position: absolute;\n  left: %2px;\n  top: %3px;\n  width: %4px;\n"
                              "  height: %5px;\n")
                   .arg(C.Name)
                   .arg(G.X)
                   .arg(G.Y)
                   .arg(G.Width)
                   .arg(G.Height);
        if (C.Kind == u"ckLabel")
            Out += QStringLiteral("  justify-content: %1;\n")
                       .arg(C.Alignment == u"taCenter"         ? QStringLiteral("center")
                            : C.Alignment == u"taRightJustify" ? QStringLiteral("flex-end")
                                                               : QStringLiteral("flex-start"));
        Out += QStringLiteral("}\n");
    }
    return Out;
}

void Write(const QString& Path, const QString& Text)
{
    QSaveFile File(Path);
    if (!File.open(QIODevice::WriteOnly) || File.write(Text.toUtf8()) < 0 || !File.commit())
        throw std::runtime_error(("cannot write " + Path).toStdString());
}

} // namespace

int main(int argc, char* argv[])
{
    const bool Page = argc == 5 && QString::fromLocal8Bit(argv[1]) == u"--page";
    if (argc != 4 && !Page) {
        std::fprintf(stderr, "usage: FormCompiler FORM.ui HEADER OUT.cpp\n"
                             "       FormCompiler --page FORM.ui FRAGMENT.html RULES.css\n");
        return 2;
    }
    const int First = Page ? 2 : 1;
    const QString Path = QString::fromLocal8Bit(argv[First]);
    const QString Out = QString::fromLocal8Bit(argv[First + 2]);
    try {
        QFile File(Path);
        if (!File.open(QIODevice::ReadOnly))
            throw std::runtime_error(("cannot read " + Path).toStdString());
        const Form F = Reader(Path, &File).Read();
        if (Page) {
            Write(QString::fromLocal8Bit(argv[First + 1]), Fragment(F));
            Write(Out, Rules(F));
            return 0;
        }
        Write(Out, Cpp(F, Path.section(u'/', -1), QString::fromLocal8Bit(argv[2])));
        Write(Out.endsWith(QStringLiteral(".cpp")) ? Out.chopped(4) + QStringLiteral(".tsv")
                                                   : Out + QStringLiteral(".tsv"),
              Facts(F));
    } catch (const std::exception& E) {
        std::fprintf(stderr, "FormCompiler: %s\n", E.what());
        return 1;
    }
    return 0;
}
