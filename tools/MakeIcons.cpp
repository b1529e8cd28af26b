// SPDX-License-Identifier: MIT
// Build tool: draws the hicolor theme's icons, a Windows icon file, or one PNG of a given
// size, from MAINICON, so that every size shows the same picture.
// Usage: MakeIcons MAINICON.xpm OUTDIR NAME SIZE...
//        MakeIcons --ico MAINICON.xpm OUT.ico SIZE...      (a 256 entry is stored as PNG)
//        MakeIcons --png MAINICON.xpm OUT.png SIZE         (the picture, transparent round it)
//        MakeIcons --maskable MAINICON.xpm OUT.png SIZE [#RRGGBB]
//            (a maskable web-app icon: the picture inside the safe zone, the central circle
//            of 80 % of the size, on a solid background, by default the button face of Look.h)
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include "Look.h"

#include <algorithm>
#include <cmath>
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

// A PNG without time or text chunks: the same bytes from the same picture.
QByteArray Png(const QImage& Image)
{
    QByteArray Out;
    QBuffer Buffer(&Out);
    Buffer.open(QIODevice::WriteOnly);
    Image.save(&Buffer, "PNG");
    return Out;
}

// Windows Vista and later read a 256-pixel entry stored as PNG, which keeps the file small.
QByteArray Ico(const QImage& Icon, const QStringList& Sizes)
{
    QList<QByteArray> Images;
    for (const QString& Size : Sizes) {
        const QImage Image = Scaled(Icon, Size.toInt()).convertToFormat(QImage::Format_ARGB32);
        Images.append(Size.toInt() >= 256 ? Png(Image) : IconImage(Image));
    }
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

// The picture on a solid square, scaled so that every pixel it shows lies inside the circle
// of 40 % of the size round the centre (the maskable icon's safe zone), and centred as in
// MAINICON.
QImage Maskable(const QImage& Icon, int Size, const QColor& Background)
{
    double Farthest = 0; // in MAINICON's pixels, from its centre to the far corner of a shown pixel
    const double CentreX = Icon.width() / 2.0;
    const double CentreY = Icon.height() / 2.0;
    for (int Y = 0; Y < Icon.height(); ++Y)
        for (int X = 0; X < Icon.width(); ++X)
            if (qAlpha(Icon.pixel(X, Y)) != 0) {
                const double Dx = std::max(std::abs(X - CentreX), std::abs(X + 1 - CentreX));
                const double Dy = std::max(std::abs(Y - CentreY), std::abs(Y + 1 - CentreY));
                Farthest = std::max(Farthest, std::hypot(Dx, Dy));
            }
    const double Scale = Farthest > 0 ? 0.4 * Size / Farthest : 1.0;
    const int Drawn = std::max(1, static_cast<int>(std::floor(Icon.width() * Scale)));
    QImage Out(Size, Size, QImage::Format_ARGB32);
    Out.fill(Background);
    QPainter Painter(&Out);
    Painter.drawImage((Size - Drawn) / 2, (Size - Drawn) / 2, Scaled(Icon, Drawn));
    Painter.end();
    return Out;
}

int WritePng(const QStringList& Args)
{
    const bool IsMaskable = Args[1] == QStringLiteral("--maskable");
    if (Args.size() != 5 && !(IsMaskable && Args.size() == 6)) {
        std::fprintf(stderr, "usage: MakeIcons --png MAINICON.xpm OUT.png SIZE\n"
                             "       MakeIcons --maskable MAINICON.xpm OUT.png SIZE [#RRGGBB]\n");
        return 2;
    }
    const int Size = Args[4].toInt();
    if (Size < 1 || Size > 4096) {
        std::fprintf(stderr, "a PNG size is 1 to 4096 pixels, not %s\n", qPrintable(Args[4]));
        return 2;
    }
    const QColor Background(
        Args.size() == 6 ? Args[5] : QString::fromLatin1(ButtonFaceColour.data(), ButtonFaceColour.size()));
    if (!Background.isValid()) {
        std::fprintf(stderr, "not a colour: %s\n", qPrintable(Args[5]));
        return 2;
    }
    const QImage Icon = ReadIcon(Args[2]);
    if (Icon.isNull())
        return 1;
    const QImage Image = IsMaskable ? Maskable(Icon, Size, Background) : Scaled(Icon, Size);
    QFile Out(Args[3]);
    if (!Out.open(QIODevice::WriteOnly) || Out.write(Png(Image.convertToFormat(QImage::Format_ARGB32))) < 0)
        return 1;
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication Tool(argc, argv);
    const QStringList Args = QCoreApplication::arguments();
    if (Args.size() > 1 && Args[1] == QStringLiteral("--ico"))
        return WriteIco(Args);
    if (Args.size() > 1 && (Args[1] == QStringLiteral("--png") || Args[1] == QStringLiteral("--maskable")))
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
