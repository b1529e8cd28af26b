// SPDX-License-Identifier: MIT
#include "Forms.h"
#include "Platform.h"
#include "Unit1.h"

int main(int /*argc*/, char* argv[])
{
    const TPlatform Platform(argv[0]); // the command line is not the program's to read
    try {
        Application->Initialize();
        Application->CreateForm(Form1);
        Application->Run();
    } catch (const Exception& E) {
        // A form that cannot be made: a GUI program's user reads no stderr, so the box says why.
        Application->ShowException(E);
        return 1;
    }
    return 0;
}
