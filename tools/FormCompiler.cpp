// SPDX-License-Identifier: MIT
// Build tool: compiles a Qt Designer form into the data every back-end builds its window
// from, so that the .ui file stays the one place for the layout. It refuses, with the
// file and the line, whatever it would not turn into data (FormReader). Beside the C++ it
// writes a table of the form's facts (OUT with .tsv for .cpp) for the tests and scripts to
// read (FormWriter). With --page it writes instead the form as the page shows it before its
// program arrives (PageWriter): its elements as an HTML fragment
// (OUT.html), the page's style from SHEET.css and the form (OUT.css), and the values the
// page's other files take from the form as a CMake script (OUT.cmake).
// Usage: FormCompiler FORM.ui HEADER OUT.cpp
//        FormCompiler --page FORM.ui SHEET.css OUT.html
#include "FormReader.h"
#include "FormWriter.h"
#include "PageWriter.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>
#include <stdexcept>

namespace {

void Write(const QString& Path, const QString& Text)
{
    QSaveFile File(Path);
    if (!File.open(QIODevice::WriteOnly) || File.write(Text.toUtf8()) < 0 || !File.commit())
        throw std::runtime_error(("cannot write " + Path).toStdString());
}

QString ReadText(const QString& Path)
{
    QFile File(Path);
    if (!File.open(QIODevice::ReadOnly))
        throw std::runtime_error(("cannot read " + Path).toStdString());
    return QString::fromUtf8(File.readAll());
}

// OUT without its extension, if it has Extension.
QString Base(const QString& Out, const QString& Extension)
{
    return Out.endsWith(Extension) ? Out.chopped(Extension.size()) : Out;
}

} // namespace

int main(int argc, char* argv[])
{
    const bool Page = argc == 5 && QString::fromLocal8Bit(argv[1]) == u"--page";
    if (argc != 4 && !Page) {
        std::fprintf(stderr, "usage: FormCompiler FORM.ui HEADER OUT.cpp\n"
                             "       FormCompiler --page FORM.ui SHEET.css OUT.html\n");
        return 2;
    }
    const int First = Page ? 2 : 1;
    const QString Path = QString::fromLocal8Bit(argv[First]);
    const QString Out = QString::fromLocal8Bit(argv[First + 2]);
    try {
        const Form F = ReadForm(Path);
        if (Page) {
            const QString Sheet = QString::fromLocal8Bit(argv[First + 1]);
            const QString Rules = Style(F, ReadText(Sheet), Sheet); // refused before anything is written
            const QString To = Base(Out, QStringLiteral(".html"));
            Write(To + QStringLiteral(".html"), Fragment(F));
            Write(To + QStringLiteral(".css"), Rules);
            Write(To + QStringLiteral(".cmake"), PageValues(F));
            return 0;
        }
        Write(Out, Cpp(F, Path.section(u'/', -1), QString::fromLocal8Bit(argv[2])));
        Write(Base(Out, QStringLiteral(".cpp")) + QStringLiteral(".tsv"), Facts(F));
    } catch (const std::exception& E) {
        std::fprintf(stderr, "FormCompiler: %s\n", E.what());
        return 1;
    }
    return 0;
}
