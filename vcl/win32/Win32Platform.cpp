// SPDX-License-Identifier: MIT
#include "Platform.h"
#include "Win32WidgetSet.h"

#include <commctrl.h>
#include <objbase.h>

namespace {

// The apartment the accessibility annotations are made in.
class TComApartment
{
public:
    TComApartment() : FResult(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
    TComApartment(const TComApartment&) = delete;
    TComApartment& operator=(const TComApartment&) = delete;
    ~TComApartment()
    {
        if (SUCCEEDED(FResult))
            CoUninitialize();
    }

private:
    HRESULT FResult;
};

} // namespace

struct TPlatform::TState
{
    TComApartment Com; // declared first: outlives the widget set's COM objects
    TWin32WidgetSet WidgetSet;
};

TPlatform::TPlatform(const char* /*ProgramName*/)
{
    // Common Controls 6, as the manifest asks for, before any control is made.
    INITCOMMONCONTROLSEX Controls{sizeof Controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&Controls);
    FState = std::make_unique<TState>();
    Application->SetWidgetSet(&FState->WidgetSet);
}

TPlatform::~TPlatform()
{
    Application->DestroyComponents();
    Application->SetWidgetSet(nullptr);
}
