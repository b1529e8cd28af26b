// SPDX-License-Identifier: MIT
#include "Forms.h"
#include "Unit1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication Platform(argc, argv);

    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
    return 0;
}
