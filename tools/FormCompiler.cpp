// SPDX-License-Identifier: MIT
// Build tool: compiles a Qt Designer form into the data both back-ends build their
// windows from, so that the .ui file stays the one place for the layout.
// Usage: FormCompiler FORM.ui HEADER OUT.cpp
#include <QFile>
#include <QMap>
#include <QRect>
#include <QSaveFile>
#include <QStringList>
#include <QXmlStreamReader>

#include <cstdio>
#include <stdexcept>

namespace {

struct Widget
{
    QString Class;
    QString Name;
    QMap<QString, QString> Properties; // a rect as "x y w h", a font by its family
    QList<Widget> Children;
};

[[noreturn]] void Fail(const QString& What)
{
    throw std::runtime_error(What.toStdString());
}

QString ReadValue(QXmlStreamReader& Xml)
{
    // The one element inside <property>: <string>, <number>, <set>, <enum>, <rect> or <font>.
    QString Value;
    while (Xml.readNextStartElement()) {
        const QString Kind = Xml.name().toString();
        if (Kind == u"rect") {
            QStringList Parts;
            while (Xml.readNextStartElement())
                Parts << Xml.readElementText();
            Value = Parts.join(u' ');
        } else if (Kind == u"font") {
            while (Xml.readNextStartElement()) {
                if (Xml.name() == u"family")
                    Value = Xml.readElementText();
                else
                    Fail(QStringLiteral("font %1 is not understood").arg(Xml.name()));
            }
        } else {
            Value = Xml.readElementText();
        }
    }
    return Value;
}

Widget ReadWidget(QXmlStreamReader& Xml)
{
    Widget W{Xml.attributes().value(QStringLiteral("class")).toString(),
             Xml.attributes().value(QStringLiteral("name")).toString(),
             {},
             {}};
    while (Xml.readNextStartElement()) {
        if (Xml.name() == u"property") {
            const QString Name = Xml.attributes().value(QStringLiteral("name")).toString();
            W.Properties[Name] = ReadValue(Xml);
        } else if (Xml.name() == u"widget") {
            W.Children << ReadWidget(Xml);
        } else {
            Fail(QStringLiteral("%1: <%2> is not understood").arg(W.Name, Xml.name()));
        }
    }
    return W;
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

QList<int> Rect(const Widget& W)
{
    const QStringList Parts = W.Properties.value(QStringLiteral("geometry")).split(u' ', Qt::SkipEmptyParts);
    if (Parts.size() != 4)
        Fail(W.Name + QStringLiteral(": no geometry"));
    QList<int> Numbers;
    for (const QString& Part : Parts)
        Numbers << Part.toInt();
    return Numbers;
}

void Understood(const Widget& W, const QStringList& Known)
{
    for (auto It = W.Properties.keyBegin(); It != W.Properties.keyEnd(); ++It)
        if (!Known.contains(*It))
            Fail(QStringLiteral("%1: property %2 is not understood").arg(W.Name, *It));
}

QString Enum(const Widget& W, const QString& Property, const QStringList& Allowed, const QString& Default)
{
    const QString Value = W.Properties.value(Property, Default);
    if (!Allowed.contains(Value))
        Fail(QStringLiteral("%1: %2 %3 is not understood").arg(W.Name, Property, Value));
    return Value;
}

QString Alignment(const Widget& W)
{
    const QString Set = W.Properties.value(QStringLiteral("alignment"));
    if (Set.contains(u"AlignHCenter") || Set.contains(u"AlignCenter"))
        return QStringLiteral("taCenter");
    if (Set.contains(u"AlignRight"))
        return QStringLiteral("taRightJustify");
    return QStringLiteral("taLeftJustify");
}

QString Compile(const QString& Path, const QString& Header)
{
    QFile File(Path);
    if (!File.open(QIODevice::ReadOnly))
        Fail(QStringLiteral("cannot read ") + Path);
    QXmlStreamReader Xml(&File);
    QString ClassName;
    Widget Form;
    QStringList TabStops;
    if (!Xml.readNextStartElement() || Xml.name() != u"ui")
        Fail(QStringLiteral("not a Designer form"));
    while (Xml.readNextStartElement()) {
        if (Xml.name() == u"class") {
            ClassName = Xml.readElementText();
        } else if (Xml.name() == u"widget") {
            Form = ReadWidget(Xml);
        } else if (Xml.name() == u"tabstops") {
            while (Xml.readNextStartElement())
                TabStops << Xml.readElementText();
        } else if (Xml.name() == u"connections") {
            if (Xml.readNextStartElement())
                Fail(QStringLiteral("connections are not understood: handlers are bound by OnClick"));
        } else {
            Xml.skipCurrentElement(); // customwidgets, resources: Designer's own
        }
    }
    if (Xml.hasError())
        Fail(Path + QStringLiteral(": ") + Xml.errorString());

    Understood(Form, {QStringLiteral("geometry"), QStringLiteral("windowTitle"), QStringLiteral("font"),
                      QStringLiteral("BorderStyle"), QStringLiteral("Color"), QStringLiteral("FontHeight")});
    QString Out;
    Out += QStringLiteral("// Generated by FormCompiler from %1: edit that file, not this one.\n")
               .arg(Path.section(u'/', -1));
    Out += QStringLiteral(
               "#include \"%1\"\n\nnamespace {\n\nconstexpr TControlDescription DescribedControls[] = {\n")
               .arg(Header);
    for (const Widget& C : Form.Children) {
        if (C.Class != u"TEdit" && C.Class != u"TLabel" && C.Class != u"TSpeedButton")
            Fail(QStringLiteral("%1: class %2 is not understood").arg(C.Name, C.Class));
        Understood(C, {QStringLiteral("geometry"), QStringLiteral("text"), QStringLiteral("accessibleName"),
                       QStringLiteral("alignment"), QStringLiteral("OnClick")});
        const QList<int> R = Rect(C);
        Out += QStringLiteral("    {TControlClass::%1, %2, %3, %4, %5, %6, %7, %8, TAlignment::%9, %10},\n")
                   .arg(C.Class, Literal(C.Name))
                   .arg(R[0])
                   .arg(R[1])
                   .arg(R[2])
                   .arg(R[3])
                   .arg(Literal(C.Properties.value(QStringLiteral("text"))),
                        Literal(C.Properties.value(QStringLiteral("accessibleName"))), Alignment(C),
                        Literal(C.Properties.value(QStringLiteral("OnClick"))));
    }
    Out += QStringLiteral("};\n\nconstexpr std::u16string_view DescribedTabOrder[] = {");
    for (const QString& Stop : TabStops)
        Out += Literal(Stop) + QStringLiteral(", ");
    Out += QStringLiteral("};\n\n} // namespace\n\n");

    const QList<int> R = Rect(Form);
    const QString Border =
        Enum(Form, QStringLiteral("BorderStyle"), {QStringLiteral("bsSizeable"), QStringLiteral("bsDialog")},
             QStringLiteral("bsSizeable"));
    const QString Color =
        Enum(Form, QStringLiteral("Color"), {QStringLiteral("clDefault"), QStringLiteral("clBtnFace")},
             QStringLiteral("clDefault"));
    Out += QStringLiteral(
               "const TFormDescription %1::Description = {%2, %3, %4, %5, %6, %7, %8, TBorderStyle::%9, "
               "TColor::%10, %11, %12, DescribedControls, DescribedTabOrder};\n")
               .arg(ClassName, Literal(ClassName), Literal(Form.Name),
                    Literal(Form.Properties.value(QStringLiteral("windowTitle"))))
               .arg(R[0])
               .arg(R[1])
               .arg(R[2])
               .arg(R[3])
               .arg(Border, Color, Literal(Form.Properties.value(QStringLiteral("font"))))
               .arg(Form.Properties.value(QStringLiteral("FontHeight"), QStringLiteral("0")).toInt());
    return Out;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: FormCompiler FORM.ui HEADER OUT.cpp\n");
        return 2;
    }
    try {
        const QString Out = Compile(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
        QSaveFile File(QString::fromLocal8Bit(argv[3]));
        if (!File.open(QIODevice::WriteOnly) || File.write(Out.toUtf8()) < 0 || !File.commit())
            Fail(QStringLiteral("cannot write ") + QString::fromLocal8Bit(argv[3]));
    } catch (const std::exception& E) {
        std::fprintf(stderr, "FormCompiler: %s\n", E.what());
        return 1;
    }
    return 0;
}
