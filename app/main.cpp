// SPDX-License-Identifier: MIT
#include "Forms.h"
#include "Unit1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication Platform(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(BRYWEN_APP_ID)); // ties the window to its menu entry

    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
    return 0;
}
