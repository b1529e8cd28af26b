// SPDX-License-Identifier: MIT
#include "Platform.h"
#include "WebWidgetSet.h"

struct TPlatform::TState
{
    TWebWidgetSet WidgetSet;
};

TPlatform::TPlatform(const char* /*ProgramName*/) : FState(std::make_unique<TState>())
{
    // emscripten names every program "./this.program": the title is the program's own name.
    Application->Title = u"brywen";
    Application->SetWidgetSet(&FState->WidgetSet);
}

TPlatform::~TPlatform()
{
    Application->DestroyComponents();
    Application->SetWidgetSet(nullptr);
}
