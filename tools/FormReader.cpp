// SPDX-License-Identifier: MIT
#include "FormReader.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <limits>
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

} // namespace

Form ReadForm(const QString& Path)
{
    QFile File(Path);
    if (!File.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + Path).toStdString());
    return Reader(Path, &File).Read();
}
