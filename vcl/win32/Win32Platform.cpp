// SPDX-License-Identifier: MIT
#include "Platform.h"
#include "Win32WidgetSet.h"

#include <commctrl.h>
#include <objbase.h>

namespace {

// The program file's name without its folder and extension: the application's title.
String ModuleBaseName()
{
    std::wstring Path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD Length = GetModuleFileNameW(nullptr, Path.data(), static_cast<DWORD>(Path.size()));
        if (Length == 0)
            return u"brywen";
        if (Length < Path.size()) {
            Path.resize(Length);
            break;
        }
        Path.resize(Path.size() * 2); // truncated: a long path
    }
    const std::size_t Slash = Path.find_last_of(L"\\/");
    std::wstring Name = Path.substr(Slash == std::wstring::npos ? 0 : Slash + 1);
    if (const std::size_t Dot = Name.rfind(L'.'); Dot != std::wstring::npos && Dot > 0)
        Name.resize(Dot);
    return FromWide(Name);
}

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
    Application->Title = ModuleBaseName();
    Application->SetWidgetSet(&FState->WidgetSet);
}

TPlatform::~TPlatform()
{
    Application->DestroyComponents();
    Application->SetWidgetSet(nullptr);
}
