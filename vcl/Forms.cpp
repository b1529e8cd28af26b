// SPDX-License-Identifier: MIT
#include "Forms.h"
#include "ErrorBox.h"

#include <algorithm>
#include <cstdio>

namespace {

std::unique_ptr<TControl> NewControl(TControlKind Kind)
{
    switch (Kind) {
    case TControlKind::ckEdit:
        return std::make_unique<TEdit>();
    case TControlKind::ckLabel:
        return std::make_unique<TLabel>();
    case TControlKind::ckSpeedButton:
        return std::make_unique<TSpeedButton>();
    }
    throw EComponentError(u"A control of an unknown kind");
}

// Runs a bound handler; what it raises goes to the application, never into the frames of
// whoever raised the event.
void Guarded(TObject* Sender, const std::function<void()>& Handler) noexcept
{
    try {
        try {
            Handler();
        } catch (const Exception& E) {
            Application->HandleException(Sender, E);
        } catch (const std::exception& E) {
            const std::string_view What = E.what();
            Application->HandleException(Sender, Exception(String(What.begin(), What.end())));
        } catch (...) {
            Application->HandleException(Sender, Exception(u"Unknown exception"));
        }
    } catch (...) {
        // Out of memory while reporting: there is nothing left to show it with.
    }
}

TApplication TheApplication;

} // namespace

TApplication* const Application = &TheApplication;

TForm::~TForm()
{
    DestroyWindow();
}

TControl* TForm::FindControl(std::u16string_view Name) const
{
    const auto Found = std::find_if(FControls.begin(), FControls.end(),
                                    [Name](const std::unique_ptr<TControl>& C) { return C->Name == Name; });
    return Found == FControls.end() ? nullptr : Found->get();
}

void TForm::Load(const TFormDescription& Description, const TPublishedSection& Published)
{
    const auto Fail = [&](std::u16string_view Format, std::vector<String> Args) {
        Args.insert(Args.begin(), String(Description.Name));
        throw EComponentError(u"%s: " + String(Format), Args);
    };

    ClassName = Description.ClassName;
    Name = Description.Name;
    Caption = Description.Caption;
    Left = Description.Left;
    Top = Description.Top;
    ClientWidth = Description.ClientWidth;
    ClientHeight = Description.ClientHeight;
    BorderStyle = Description.BorderStyle;
    Color = Description.Color;
    FontName = Description.FontName;
    FontHeight = Description.FontHeight;

    for (const TControlDescription& Item : Description.Controls) {
        std::unique_ptr<TControl> Control = NewControl(Item.Kind);
        Control->Name = Item.Name;
        Control->Left = Item.Left;
        Control->Top = Item.Top;
        Control->Width = Item.Width;
        Control->Height = Item.Height;
        Control->AccessibleName = Item.AccessibleName;
        Control->setText(String(Item.Text));
        if (Control->Kind == TControlKind::ckLabel)
            static_cast<TLabel&>(*Control).Alignment = Item.Alignment;

        const auto Field = std::find_if(Published.Fields.begin(), Published.Fields.end(),
                                        [&](const TPublishedField& F) { return F.Name == Item.Name; });
        if (Field == Published.Fields.end())
            Fail(u"no published field %s for the control of that name", {String(Item.Name)});
        if (!Field->Bind(*this, *Control))
            Fail(u"the published field %s is of another class than the control", {String(Item.Name)});

        if (!Item.OnClick.empty()) {
            const auto Method =
                std::find_if(Published.Methods.begin(), Published.Methods.end(),
                             [&](const TPublishedMethod& M) { return M.Name == Item.OnClick; });
            if (Control->Kind != TControlKind::ckSpeedButton || Method == Published.Methods.end())
                Fail(u"no published handler %s for the OnClick of %s",
                     {String(Item.OnClick), String(Item.Name)});
            static_cast<TSpeedButton&>(*Control).OnClick = [this, Invoke = Method->Invoke](TObject* Sender) {
                Guarded(Sender, [&] { Invoke(*this, Sender); });
            };
        }
        FControls.push_back(std::move(Control));
    }
    for (const TPublishedField& Field : Published.Fields)
        if (!FindControl(Field.Name))
            Fail(u"the published field %s has no control in the description", {String(Field.Name)});

    for (std::u16string_view Stop : Description.TabOrder) {
        TControl* Control = FindControl(Stop);
        if (!Control)
            Fail(u"the tab order names %s, which is no control", {String(Stop)});
        FTabOrder.push_back(Control);
    }
}

void TForm::CreateWindow(TWidgetSet& WidgetSet)
{
    try {
        FWindow = WidgetSet.CreateWindow(*this);
        for (const std::unique_ptr<TControl>& Control : FControls)
            Control->SetPeer(WidgetSet.CreatePeer(*FWindow, *Control));
        std::vector<TControlPeer*> Stops;
        for (const TControl* Stop : FTabOrder)
            Stops.push_back(Stop->Peer());
        FWindow->SetTabOrder(Stops);
    } catch (...) {
        DestroyWindow();
        throw;
    }
}

void TForm::DestroyWindow()
{
    // The controls' peers first: they live inside the window.
    for (const std::unique_ptr<TControl>& Control : FControls)
        Control->SetPeer(nullptr);
    FWindow.reset();
}

void TApplication::Initialize() {}

void TApplication::Adopt(std::unique_ptr<TForm> Form)
{
    if (FWidgetSet)
        Form->CreateWindow(*FWidgetSet);
    FForms.push_back(std::move(Form));
    if (!FMainForm)
        FMainForm = FForms.back().get();
}

void TApplication::Run()
{
    if (FMainForm && FMainForm->Window() && FWidgetSet)
        FWidgetSet->Run(*FMainForm->Window());
    DestroyComponents();
}

void TApplication::HandleException(TObject* Sender, const Exception& E)
{
    if (OnException) {
        OnException(Sender, E);
    } else if (FWidgetSet) {
        FWidgetSet->Post([this, Shown = E]() noexcept {
            try {
                ShowException(Shown);
            } catch (...) {
                // Out of memory: no box to show it in either.
            }
        });
    } else {
        ShowException(E);
    }
}

void TApplication::ShowException(const Exception& E)
{
    const String Text = ErrorBoxText(E);
    if (!FWidgetSet) {
        std::fprintf(stderr, "%s\n", Utf8(Text).c_str());
        return;
    }
    const std::unique_ptr<TBoxMeasure> Measure = FWidgetSet->MeasureErrorBox();
    const String Lines = BreakLongRuns(
        Text, [&](std::u16string_view Piece) { return Measure->TextWidth(Piece); },
        ErrorBoxWidth(Measure->ScreenWidth(), Measure->PixelsPerInch()));
    FWidgetSet->ShowErrorBox(Title, Lines);
}

void TApplication::DestroyComponents()
{
    // The main form last: it may be the owner the others' windows hang on.
    while (!FForms.empty())
        FForms.pop_back();
    FMainForm = nullptr;
}
