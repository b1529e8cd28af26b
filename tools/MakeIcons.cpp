// SPDX-License-Identifier: MIT
// Build tool: draws the hicolor theme's icons from MAINICON, so that every size shows
// the same picture. Usage: MakeIcons MAINICON.xpm OUTDIR NAME SIZE...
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

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication Tool(argc, argv);
    const QStringList Args = QCoreApplication::arguments();
    if (Args.size() < 5) {
        std::fprintf(stderr, "usage: MakeIcons MAINICON.xpm OUTDIR NAME SIZE...\n");
        return 2;
    }
    const QImage Icon = QImage(Args[1], "XPM").convertToFormat(QImage::Format_ARGB32);
    if (Icon.isNull()) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(Args[1]));
        return 1;
    }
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
