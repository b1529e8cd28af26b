// SPDX-License-Identifier: MIT
#include "Forms.h"
#include "Platform.h"
#include "Unit1.h"

int main(int /*argc*/, char* argv[])
{
    const TPlatform Platform(argv[0]); // the command line is not the program's to read
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->Run();
    return 0;
}
