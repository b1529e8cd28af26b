// SPDX-License-Identifier: MIT
#include "FormReader.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <tuple>

namespace {

// The control classes a description may name, with the kind each is in the core and the
// properties it takes besides geometry.
struct Kind
{
    QString Class;
    TControlKind Value;
    QStringList Properties;
};

const QList<Kind>& Kinds()
{
    static const QList<Kind> Known = {
        {QStringLiteral("TEdit"),
         TControlKind::ckEdit,
         {QStringLiteral("text"), QStringLiteral("accessibleName"), QStringLiteral("accessibleDescription")}},
        {QStringLiteral("TLabel"),
         TControlKind::ckLabel,
         {QStringLiteral("text"), QStringLiteral("accessibleName"), QStringLiteral("accessibleDescription"),
          QStringLiteral("alignment")}},
        {QStringLiteral("TSpeedButton"),
         TControlKind::ckSpeedButton,
         {QStringLiteral("text"), QStringLiteral("accessibleName"), QStringLiteral("accessibleDescription"),
          QStringLiteral("OnClick")}},
    };
    return Known;
}

// The bounds of every coordinate and size: Windows carries them in 16 bits, and no sum of a
// place and a size, nor its scaling to a screen's density, can leave an int.
constexpr int MinPlace = -32768, MaxPlace = 32767, MaxSize = 32767;

// A name as the class library's components and methods take one, and as the page's style and
// the C++ can hold unquoted.
bool IsIdentifier(const QString& Name)
{
    static const QRegularExpression Identifier(QStringLiteral("\\A[A-Za-z_][A-Za-z0-9_]*\\z"));
    return Identifier.match(Name).hasMatch();
}

// The attributes each element may carry, and the values each takes; every other element takes none.
struct Attributes
{
    QString Element;
    QString Name;
    QStringList Values; // empty: any value
};

const QList<Attributes>& KnownAttributes()
{
    static const QList<Attributes> Known = {
        {QStringLiteral("ui"), QStringLiteral("version"), {QStringLiteral("4.0")}},
        {QStringLiteral("widget"), QStringLiteral("class"), {}},
        {QStringLiteral("widget"), QStringLiteral("name"), {}},
        {QStringLiteral("property"), QStringLiteral("name"), {}},
        {QStringLiteral("property"), QStringLiteral("stdset"), {QStringLiteral("0"), QStringLiteral("1")}},
        {QStringLiteral("string"), QStringLiteral("notr"), {QStringLiteral("true"), QStringLiteral("false")}},
    };
    return Known;
}

// At most a line of what was found, for a message.
QString Shown(QStringView Text)
{
    const QString Line = Text.toString().simplified();
    return Line.size() > 40 ? Line.left(40) + QStringLiteral("...") : Line;
}

class Reader
{
public:
    Reader(const QString& Path, QIODevice* Device) : FPath(Path), FXml(Device) {}

    Form Read();

private:
    // At the line the reader is on, unless another is named, on one line (the XML reader's own
    // messages may quote the file). One substitution: nothing of the path or the message is
    // read as a place for another.
    [[noreturn]] void Fail(QString What, qint64 Line = 0) const
    {
        What.replace(u'\r', u' ').replace(u'\n', u' ');
        throw std::runtime_error(QStringLiteral("%1:%2: %3")
                                     .arg(FPath, QString::number(Line ? Line : FXml.lineNumber()), What)
                                     .toStdString());
    }
    QString Found() const
    {
        if (FXml.hasError())
            return FXml.errorString();
        if (FXml.isStartElement())
            return QStringLiteral("<%1>").arg(FXml.qualifiedName());
        if (FXml.isEndElement())
            return QStringLiteral("</%1>").arg(FXml.qualifiedName());
        if (FXml.isCharacters())
            return QStringLiteral("the text \"%1\"").arg(Shown(FXml.text()));
        if (FXml.isEndDocument())
            return QStringLiteral("the end of the file");
        return FXml.tokenString();
    }
    // The next child element of the current one, or false at its end. Between elements only
    // white space and comments may stand: text, a document type, an entity or a processing
    // instruction is refused, as is an attribute or a namespace the reader does not know.
    bool NextChild()
    {
        for (;;) {
            FLastLine = FXml.lineNumber();
            switch (FXml.readNext()) {
            case QXmlStreamReader::StartElement:
                CheckElement();
                return true;
            case QXmlStreamReader::EndElement:
            case QXmlStreamReader::EndDocument:
                return false;
            case QXmlStreamReader::StartDocument:
            case QXmlStreamReader::Comment:
                continue;
            case QXmlStreamReader::Characters:
                if (FXml.isWhitespace())
                    continue;
                [[fallthrough]];
            default:
                if (FXml.hasError())
                    Fail(FXml.errorString());
                Fail(QStringLiteral("expected an element, found %1").arg(Found()), TextLine());
            }
        }
    }
    // The line text starts on, the reader being at its end; 0 for anything else. A character
    // reference may stand for a line break, so the count is held within the token's lines.
    qint64 TextLine() const
    {
        if (!FXml.isCharacters())
            return 0;
        const QStringView Text = FXml.text();
        qsizetype First = 0;
        while (First < Text.size() && Text[First].isSpace())
            ++First;
        return std::clamp(FXml.lineNumber() - Text.mid(First).count(u'\n'), FLastLine, FXml.lineNumber());
    }
    void CheckElement()
    {
        const QString Element = FXml.qualifiedName().toString();
        if (!FXml.namespaceDeclarations().isEmpty() || !FXml.namespaceUri().isEmpty() ||
            Element.contains(u':'))
            Fail(QStringLiteral("<%1>: expected no namespace").arg(Element));
        // An element it does not know, its caller refuses by name.
        static const QStringList Elements = {
            QStringLiteral("ui"),           QStringLiteral("class"),       QStringLiteral("widget"),
            QStringLiteral("property"),     QStringLiteral("string"),      QStringLiteral("number"),
            QStringLiteral("rect"),         QStringLiteral("x"),           QStringLiteral("y"),
            QStringLiteral("width"),        QStringLiteral("height"),      QStringLiteral("font"),
            QStringLiteral("family"),       QStringLiteral("set"),         QStringLiteral("tabstops"),
            QStringLiteral("tabstop"),      QStringLiteral("connections"), QStringLiteral("resources"),
            QStringLiteral("customwidgets")};
        if (!Elements.contains(Element))
            return;
        for (const QXmlStreamAttribute& A : FXml.attributes()) {
            const QString Name = A.qualifiedName().toString();
            const auto Known =
                std::find_if(KnownAttributes().begin(), KnownAttributes().end(),
                             [&](const Attributes& K) { return K.Element == Element && K.Name == Name; });
            if (Known == KnownAttributes().end())
                Fail(QStringLiteral("<%1>: attribute %2 is not understood").arg(Element, Name));
            const QString Value = A.value().toString();
            if (!Known->Values.isEmpty() && !Known->Values.contains(Value))
                Fail(QStringLiteral("<%1>: expected %2 to be %3, found \"%4\"")
                         .arg(Element, Name, Known->Values.join(QStringLiteral(" or ")), Shown(Value)));
        }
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
    // A name attribute, which must be an identifier.
    QString NameAttribute()
    {
        const QString Value = Attribute(QStringLiteral("name"));
        if (!IsIdentifier(Value))
            Fail(QStringLiteral("expected a name of letters, digits and _, found \"%1\"").arg(Shown(Value)));
        return Value;
    }
    // The text of the current element, up to its end: comments aside, nothing else may stand in it.
    QString Text()
    {
        QString Value;
        for (;;) {
            switch (FXml.readNext()) {
            case QXmlStreamReader::Characters:
                Value += FXml.text();
                continue;
            case QXmlStreamReader::Comment:
                continue;
            case QXmlStreamReader::EndElement:
                if (!QStringView(Value).isValidUtf16())
                    Fail(QStringLiteral("expected text, found a broken character"));
                return Value;
            default:
                if (FXml.hasError())
                    Fail(QStringLiteral("expected text, found %1").arg(FXml.errorString()));
                Fail(QStringLiteral("expected text, found %1").arg(Found()));
            }
        }
    }
    QString Identifier()
    {
        const QString Value = Text();
        if (!IsIdentifier(Value))
            Fail(QStringLiteral("expected a name of letters, digits and _, found \"%1\"").arg(Shown(Value)));
        return Value;
    }
    // A whole number from Min to Max.
    int Number(int Min, int Max)
    {
        const QString Value = Text();
        bool Ok = false;
        const long long N = Value.toLongLong(&Ok);
        static const QRegularExpression Plain(QStringLiteral("\\A-?[0-9]{1,10}\\z"));
        if (!Ok || !Plain.match(Value).hasMatch() || N < std::numeric_limits<int>::min() ||
            N > std::numeric_limits<int>::max())
            Fail(QStringLiteral("expected a whole number, found \"%1\"").arg(Shown(Value)));
        if (N < Min || N > Max)
            Fail(QStringLiteral("expected a number from %1 to %2, found %3")
                     .arg(QString::number(Min), QString::number(Max), Value));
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
    QString IdentifierValue()
    {
        Enter(u"string");
        const QString Value = Identifier();
        Leave();
        return Value;
    }
    int NumberValue(int Min, int Max)
    {
        Enter(u"number");
        const int Value = Number(Min, Max);
        Leave();
        return Value;
    }
    Rect RectValue()
    {
        Enter(u"rect");
        Rect R;
        for (auto [Name, Field, Min, Max] : {std::tuple{u"x", &R.X, MinPlace, MaxPlace},
                                             {u"y", &R.Y, MinPlace, MaxPlace},
                                             {u"width", &R.Width, 0, MaxSize},
                                             {u"height", &R.Height, 0, MaxSize}}) {
            Enter(Name);
            *Field = Number(Min, Max);
        }
        Leave();
        Leave();
        return R;
    }
    QString FontValue()
    {
        Enter(u"font");
        Enter(u"family");
        const QString Family = Text();
        // The page's style quotes it: nothing that could end its string or the style.
        static const QRegularExpression Unquotable(QStringLiteral("[\"\\\\<>\\x00-\\x1f\\x7f]"));
        if (Family.contains(Unquotable))
            Fail(QStringLiteral("expected a font name without quotes, backslashes, < or >, found \"%1\"")
                     .arg(Shown(Family)));
        Leave();
        Leave();
        return Family;
    }
    QString EnumValue(const QStringList& Allowed)
    {
        const QString Value = StringValue();
        if (!Allowed.contains(Value))
            Fail(QStringLiteral("expected one of %1, found %2")
                     .arg(Allowed.join(QStringLiteral(", ")), Shown(Value)));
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
    qint64 FLastLine = 1; // where the token before the current one ended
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
                     .arg(Shown(Name)));
        if (!Is.isEmpty() && !Horizontal.isEmpty() && Is != Horizontal)
            Fail(QStringLiteral("expected one horizontal alignment, found %1").arg(Shown(Value)));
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
            Fail(QStringLiteral("%1: property %2 is given twice").arg(Owner, Shown(Name)));
        Seen.insert(Name);
        // Each value reader takes the property's closing tag too.
        if (!Take(Name))
            Fail(QStringLiteral("%1: property %2 is not understood").arg(Owner, Shown(Name)));
    }
}

Control Reader::ReadControl()
{
    Control C;
    C.Class = Attribute(QStringLiteral("class"));
    C.Name = NameAttribute();
    const Kind* K = nullptr;
    for (const Kind& Known : Kinds())
        if (Known.Class == C.Class)
            K = &Known;
    if (!K)
        Fail(QStringLiteral("%1: class %2 is not understood").arg(C.Name, Shown(C.Class)));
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
            C.OnClick = IdentifierValue();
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
    F.Name = NameAttribute();
    Properties(F.Name, [&](const QString& Name) {
        if (Name == u"geometry")
            F.Geometry = RectValue();
        else if (Name == u"windowTitle")
            F.Caption = StringValue();
        else if (Name == u"font")
            F.FontName = FontValue();
        else if (Name == u"FontHeight")
            F.FontHeight = NumberValue(-MaxSize, MaxSize);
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
        const QString Stop = Identifier();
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
    if (FXml.attributes().value(QStringLiteral("version")).isEmpty())
        Fail(QStringLiteral("<ui> needs a version"));
    QStringList Seen;
    // The name is copied: the reader's next read may reuse what a view of it points to.
    for (QString Name; NextChild();) {
        Name = FXml.name().toString();
        if (Seen.contains(Name))
            Fail(QStringLiteral("a second <%1>").arg(Name));
        Seen << Name;
        if (Name == u"class") {
            F.ClassName = Identifier();
        } else if (Name == u"widget") {
            ReadForm(F);
        } else if (Name == u"tabstops" && Seen.contains(QStringLiteral("widget"))) {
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
    if (F.ClassName.isEmpty() || !Seen.contains(QStringLiteral("widget")))
        Fail(QStringLiteral("expected a <class> and a form <widget>"));
    // Nothing after the form but white space and comments.
    if (NextChild())
        Fail(QStringLiteral("expected the end of the file, found %1").arg(Found()));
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

Form ReadForm(const QString& Path, const QByteArray& Bytes)
{
    QBuffer Buffer;
    Buffer.setData(Bytes);
    Buffer.open(QIODevice::ReadOnly);
    return Reader(Path, &Buffer).Read();
}
