// SPDX-License-Identifier: MIT
// Build tool: draws the hicolor theme's icons, or a Windows icon file, from MAINICON, so
// that every size shows the same picture.
// Usage: MakeIcons MAINICON.xpm OUTDIR NAME SIZE...
//        MakeIcons --ico MAINICON.xpm OUT.ico SIZE...
//        MakeIcons --png MAINICON.xpm OUT.png SIZE [BACKGROUND]
#include <QByteArray>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextStream>

#include <cstdio>

namespace {

QImage Scaled(const QImage& Icon, int Size)
{
    if (Size % Icon.width() == 0)
        return Icon.scaled(Size, Size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // Blow the pixels up whole first, so that smoothing down blurs as little as it can.
    const int Whole = (Size / Icon.width() + 1) * Icon.width() * 2;
    return Icon.scaled(Whole, Whole, Qt::IgnoreAspectRatio, Qt::FastTransformation)
        .scaled(Size, Size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// One rectangle for each run of equal pixels in a row.
QString Svg(const QImage& Icon)
{
    QString Out;
    QTextStream Svg(&Out);
    Svg << QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 %1 %2\" width=\"%1\" "
                          "height=\"%2\" shape-rendering=\"crispEdges\">\n")
               .arg(Icon.width())
               .arg(Icon.height());
    for (int Y = 0; Y < Icon.height(); ++Y)
        for (int X = 0; X < Icon.width();) {
            const QRgb Pixel = Icon.pixel(X, Y);
            int End = X + 1;
            while (End < Icon.width() && Icon.pixel(End, Y) == Pixel)
                ++End;
            if (qAlpha(Pixel) != 0)
                Svg << QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"1\" fill=\"%4\"/>\n")
                           .arg(X)
                           .arg(Y)
                           .arg(End - X)
                           .arg(QColor(Pixel).name());
            X = End;
        }
    Svg << "</svg>\n";
    return Out;
}

void Append16(QByteArray& Out, unsigned Value)
{
    Out.append(static_cast<char>(Value & 0xFF));
    Out.append(static_cast<char>((Value >> 8) & 0xFF));
}

void Append32(QByteArray& Out, quint32 Value)
{
    Append16(Out, Value & 0xFFFF);
    Append16(Out, Value >> 16);
}

// One entry of an .ico: a 32-bit BGRA bitmap, bottom row first, then the AND mask that
// systems without alpha blending draw with (a set bit: transparent).
QByteArray IconImage(const QImage& Image)
{
    const int Size = Image.width();
    const int MaskStride = (Size + 31) / 32 * 4;
    QByteArray Out;
    Append32(Out, 40); // BITMAPINFOHEADER
    Append32(Out, static_cast<quint32>(Size));
    Append32(Out, static_cast<quint32>(Size * 2)); // the colours and the mask, one above the other
    Append16(Out, 1);
    Append16(Out, 32);
    Append32(Out, 0); // BI_RGB
    Append32(Out, static_cast<quint32>(Size * Size * 4 + MaskStride * Size));
    for (int Unused = 0; Unused < 4; ++Unused)
        Append32(Out, 0);
    for (int Y = Size - 1; Y >= 0; --Y)
        for (int X = 0; X < Size; ++X) {
            const QRgb Pixel = Image.pixel(X, Y);
            Out.append(static_cast<char>(qBlue(Pixel)));
            Out.append(static_cast<char>(qGreen(Pixel)));
            Out.append(static_cast<char>(qRed(Pixel)));
            Out.append(static_cast<char>(qAlpha(Pixel)));
        }
    for (int Y = Size - 1; Y >= 0; --Y) {
        QByteArray Row(MaskStride, '\0');
        for (int X = 0; X < Size; ++X)
            if (qAlpha(Image.pixel(X, Y)) < 128)
                Row[X / 8] = static_cast<char>(Row[X / 8] | (0x80 >> (X % 8)));
        Out.append(Row);
    }
    return Out;
}

QByteArray Ico(const QImage& Icon, const QStringList& Sizes)
{
    QList<QByteArray> Images;
    for (const QString& Size : Sizes)
        Images.append(IconImage(Scaled(Icon, Size.toInt()).convertToFormat(QImage::Format_ARGB32)));
    QByteArray Out;
    Append16(Out, 0);
    Append16(Out, 1); // an icon, not a cursor
    Append16(Out, static_cast<unsigned>(Images.size()));
    quint32 Offset = 6 + 16 * static_cast<quint32>(Images.size());
    for (qsizetype I = 0; I < Images.size(); ++I) {
        const int Size = Sizes[I].toInt();
        Out.append(static_cast<char>(Size >= 256 ? 0 : Size)); // 0 stands for 256
        Out.append(static_cast<char>(Size >= 256 ? 0 : Size));
        Out.append('\0'); // no palette
        Out.append('\0');
        Append16(Out, 1);
        Append16(Out, 32);
        Append32(Out, static_cast<quint32>(Images[I].size()));
        Append32(Out, Offset);
        Offset += static_cast<quint32>(Images[I].size());
    }
    for (const QByteArray& Image : Images)
        Out.append(Image);
    return Out;
}

QImage ReadIcon(const QString& Path)
{
    const QImage Icon = QImage(Path, "XPM").convertToFormat(QImage::Format_ARGB32);
    if (Icon.isNull())
        std::fprintf(stderr, "cannot read %s\n", qPrintable(Path));
    return Icon;
}

int WriteIco(const QStringList& Args)
{
    if (Args.size() < 5) {
        std::fprintf(stderr, "usage: MakeIcons --ico MAINICON.xpm OUT.ico SIZE...\n");
        return 2;
    }
    const QImage Icon = ReadIcon(Args[2]);
    if (Icon.isNull())
        return 1;
    const QStringList Sizes = Args.mid(4);
    for (const QString& Size : Sizes)
        if (Size.toInt() < 1 || Size.toInt() > 256) {
            std::fprintf(stderr, "an icon size is 1 to 256 pixels, not %s\n", qPrintable(Size));
            return 2;
        }
    QFile Out(Args[3]);
    if (!Out.open(QIODevice::WriteOnly) || Out.write(Ico(Icon, Sizes)) < 0)
        return 1;
    return 0;
}

// A web app's icon: the picture at SIZE or, given a BACKGROUND, maskable: the picture at 9/16
// of SIZE in the middle of a square of that colour, inside the circle a launcher may cut.
int WritePng(const QStringList& Args)
{
    if (Args.size() < 5 || Args.size() > 6) {
        std::fprintf(stderr, "usage: MakeIcons --png MAINICON.xpm OUT.png SIZE [BACKGROUND]\n");
        return 2;
    }
    const QImage Icon = ReadIcon(Args[2]);
    const int Size = Args[4].toInt();
    const QColor Background(Args.value(5, QStringLiteral("transparent")));
    if (Icon.isNull() || Size < 1 || Size > 4096 || !Background.isValid()) {
        std::fprintf(stderr, "cannot draw a %s pixel icon on %s\n", qPrintable(Args[4]),
                     qPrintable(Args.value(5)));
        return 1;
    }
    if (Args.size() == 5)
        return Scaled(Icon, Size).save(Args[3], "PNG") ? 0 : 1;
    QImage Out(Size, Size, QImage::Format_ARGB32);
    Out.fill(Background);
    const int Inner = Size * 9 / 16;
    const int Offset = (Size - Inner) / 2;
    const QImage Picture = Scaled(Icon, Inner);
    for (int Y = 0; Y < Inner; ++Y)
        for (int X = 0; X < Inner; ++X) {
            const QRgb P = Picture.pixel(X, Y);
            const int A = qAlpha(P);
            const auto Blend = [A](int Over, int Under) { return (Over * A + Under * (255 - A)) / 255; };
            Out.setPixel(X + Offset, Y + Offset,
                         qRgb(Blend(qRed(P), Background.red()), Blend(qGreen(P), Background.green()),
                              Blend(qBlue(P), Background.blue())));
        }
    return Out.save(Args[3], "PNG") ? 0 : 1;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication Tool(argc, argv);
    const QStringList Args = QCoreApplication::arguments();
    if (Args.size() > 1 && Args[1] == QStringLiteral("--ico"))
        return WriteIco(Args);
    if (Args.size() > 1 && Args[1] == QStringLiteral("--png"))
        return WritePng(Args);
    if (Args.size() < 5) {
        std::fprintf(stderr, "usage: MakeIcons MAINICON.xpm OUTDIR NAME SIZE...\n");
        return 2;
    }
    const QImage Icon = ReadIcon(Args[1]);
    if (Icon.isNull())
        return 1;
    const QDir Out(Args[2]);
    for (const QString& Size : Args.mid(4)) {
        const QString Dir = QStringLiteral("hicolor/%1x%1/apps").arg(Size);
        if (!Out.mkpath(Dir) || !Scaled(Icon, Size.toInt()).save(Out.filePath(Dir + u'/' + Args[3] + ".png")))
            return 1;
    }
    QFile Scalable(Out.filePath(QStringLiteral("hicolor/scalable/apps/") + Args[3] + ".svg"));
    if (!Out.mkpath(QStringLiteral("hicolor/scalable/apps")) || !Scalable.open(QIODevice::WriteOnly))
        return 1;
    Scalable.write(Svg(Icon).toUtf8());
    return 0;
}
