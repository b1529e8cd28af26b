// SPDX-License-Identifier: MIT
#include "Forms.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr std::size_t ShownWhole = 200;
constexpr std::size_t ShownEnd = 100;

std::unique_ptr<TControl> NewControl(TControlClass Class)
{
    switch (Class) {
    case TControlClass::TEdit:
        return std::make_unique<TEdit>();
    case TControlClass::TLabel:
        return std::make_unique<TLabel>();
    case TControlClass::TSpeedButton:
        return std::make_unique<TSpeedButton>();
    }
    return nullptr;
}

TApplication TheApplication;

} // namespace

TApplication* const Application = &TheApplication;

TForm::~TForm()
{
    if (FPeer && Application->WidgetSet())
        Application->WidgetSet()->DestroyWindow(*this);
}

TControl* TForm::FindControl(std::u16string_view Name) const
{
    const auto Found = std::ranges::find_if(
        FControls, [Name](const std::unique_ptr<TControl>& C) { return C->Name == Name; });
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
        std::unique_ptr<TControl> Control = NewControl(Item.Class);
        Control->Name = Item.Name;
        Control->Left = Item.Left;
        Control->Top = Item.Top;
        Control->Width = Item.Width;
        Control->Height = Item.Height;
        Control->AccessibleName = Item.AccessibleName;
        Control->setText(String(Item.Text));
        if (auto* Label = dynamic_cast<TLabel*>(Control.get()))
            Label->Alignment = Item.Alignment;

        const auto Field = std::ranges::find(Published.Fields, Item.Name, &TPublishedField::Name);
        if (Field == Published.Fields.end())
            Fail(u"no published field %s for the control of that name", {String(Item.Name)});
        if (!Field->Bind(*this, *Control))
            Fail(u"the published field %s is of another class than the control", {String(Item.Name)});

        if (!Item.OnClick.empty()) {
            auto* Button = dynamic_cast<TSpeedButton*>(Control.get());
            const auto Method = std::ranges::find(Published.Methods, Item.OnClick, &TPublishedMethod::Name);
            if (!Button || Method == Published.Methods.end())
                Fail(u"no published handler %s for the OnClick of %s",
                     {String(Item.OnClick), String(Item.Name)});
            Button->OnClick = [this, Invoke = Method->Invoke](TObject* Sender) { Invoke(*this, Sender); };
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

String Shortened(const String& Text)
{
    if (Text.size() <= ShownWhole)
        return Text;
    std::size_t Head = ShownEnd;
    std::size_t Tail = Text.size() - ShownEnd;
    if (IsHighSurrogate(Text[Head - 1]))
        --Head;
    if (IsLowSurrogate(Text[Tail]))
        ++Tail;
    return Text.substr(0, Head) + u" … " + Text.substr(Tail);
}

String ErrorBoxText(const Exception& E)
{
    std::vector<String> Args = E.MessageArgs();
    for (String& Arg : Args)
        Arg = Shortened(Arg);
    return Format(E.MessageFormat(), Args) + u'.';
}

void TApplication::Initialize() {}

void TApplication::Adopt(std::unique_ptr<TForm> Form)
{
    if (FWidgetSet)
        FWidgetSet->CreateWindow(*Form);
    if (!FMainForm)
        FMainForm = Form.get();
    FForms.push_back(std::move(Form));
}

void TApplication::Run()
{
    if (FMainForm && FWidgetSet)
        FWidgetSet->Run(*FMainForm);
    DestroyComponents();
}

void TApplication::HandleException(TObject* Sender, const Exception& E)
{
    if (OnException)
        OnException(Sender, E);
    else if (FWidgetSet)
        FWidgetSet->QueueException(E);
    else
        ShowException(E);
}

void TApplication::ShowException(const Exception& E)
{
    if (FWidgetSet)
        FWidgetSet->ShowErrorBox(ErrorBoxText(E));
    else
        std::fprintf(stderr, "%s\n", Utf8(ErrorBoxText(E)).c_str());
}

void TApplication::DestroyComponents()
{
    // The main form last: it may be the owner the others' windows hang on.
    while (!FForms.empty())
        FForms.pop_back();
    FMainForm = nullptr;
}
