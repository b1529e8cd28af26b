// SPDX-License-Identifier: MIT
#include "Forms.h"
#include "ErrorBox.h"

#include <algorithm>
#include <cstdio>

namespace {

// Brings forms to life from their descriptions and runs the application around them. Load creates
// and binds the controls without any window; CreateWindow then gives each control a peer, and
// DestroyWindow takes the peers away before the window. Focus reports from fields come back
// through FieldEntered, which remembers the field and decides on selection. Handlers run inside
// Guarded, whose failures reach TApplication::HandleException; with a widget set and no
// OnException they queue in FBoxes, and PostNextBox and ShowBox show them one at a time, each
// closing box calling up the next.
std::unique_ptr<TControl> NewControl(const TControlDescription& Item)
{
    switch (Item.Kind) {
    case TControlKind::ckEdit:
        return std::make_unique<TEdit>();
    case TControlKind::ckLabel: {
        auto Label = std::make_unique<TLabel>();
        Label->Alignment = Item.Alignment;
        return Label;
    }
    case TControlKind::ckSpeedButton:
        return std::make_unique<TSpeedButton>();
    }
    throw EComponentError(u"%s: a control of an unknown kind", {String(Item.Name)});
}

// Runs a bound handler; what it raises goes to the application, never into the frames of
// whoever raised the event.
void Guarded(TObject* Sender, const std::function<void()>& Handler) noexcept
{
    // The inner handlers report and the outer one catches what the reporting itself throws,
    // OnException included; without it, noexcept would end the program.
    try {
        try {
            Handler();
        } catch (const Exception& E) {
            // Caught ahead of std::exception so that the format and its arguments survive, which
            // ErrorBoxText needs to shorten them separately.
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
    // Members die in reverse order of declaration, which would take FWindow before the controls
    // and their peers. Taking the window down here keeps the peers first.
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
    // Puts the form's name in front of the message and of its arguments, so the first %s is always
    // the form. It throws, so the code after a call to it may rely on the check having passed.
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
        std::unique_ptr<TControl> Control = NewControl(Item);
        Control->FForm = this;
        Control->Name = Item.Name;
        Control->Left = Item.Left;
        Control->Top = Item.Top;
        Control->Width = Item.Width;
        Control->Height = Item.Height;
        Control->AccessibleName = Item.AccessibleName;
        Control->AccessibleDescription = Item.AccessibleDescription;
        // No peer exists yet, so the control holds the text itself until CreateWindow gives it
        // one.
        Control->SetText(String(Item.Text));

        const auto Field = std::find_if(Published.Fields.begin(), Published.Fields.end(),
                                        [&](const TPublishedField& F) { return F.Name == Item.Name; });
        if (Field == Published.Fields.end())
            Fail(u"no published field %s for the control of that name", {String(Item.Name)});
        // Bind stores the typed pointer in the form's field. It stays good after the push_back
        // below, as moving the unique_ptr does not move the control.
        if (!Field->Bind(*this, *Control))
            Fail(u"the published field %s is of another class than the control", {String(Item.Name)});

        // FOnEnter is a plain function pointer, so the lambda can capture nothing and finds the
        // form through the control.
        if (auto* Field = dynamic_cast<TEdit*>(Control.get()))
            Field->FOnEnter = [](TEdit& Entered, TFocusEntry How) {
                Entered.Form()->FieldEntered(Entered, How);
            };
        if (!Item.OnClick.empty()) {
            const auto Method =
                std::find_if(Published.Methods.begin(), Published.Methods.end(),
                             [&](const TPublishedMethod& M) { return M.Name == Item.OnClick; });
            auto* Button = dynamic_cast<TSpeedButton*>(Control.get());
            // Two failures share the message: the control is no speed button, or the form
            // publishes no handler of that name.
            if (!Button || Method == Published.Methods.end())
                Fail(u"no published handler %s for the OnClick of %s",
                     {String(Item.OnClick), String(Item.Name)});
            // Invoke is copied into the closure, so a click does not go back to the Published
            // table. Guarded keeps exceptions out of the back-end's event code.
            Button->OnClick = [this, Invoke = Method->Invoke](TObject* Sender) {
                Guarded(Sender, [&] { Invoke(*this, Sender); });
            };
        }
        FControls.push_back(std::move(Control));
    }
    // The opposite check to the one in the loop: a published field without a control would
    // otherwise go unnoticed and never be bound.
    for (const TPublishedField& Field : Published.Fields)
        if (!FindControl(Field.Name))
            Fail(u"the published field %s has no control in the description", {String(Field.Name)});

    // Looked up only after the loop, since a stop may name any control of the form. An unknown
    // name fails, so FTabOrder holds no null pointer.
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
        for (const std::unique_ptr<TControl>& Control : FControls) {
            std::unique_ptr<TControlPeer> Peer = WidgetSet.CreatePeer(*FWindow, *Control);
            // The core draws each control through its own kind of peer.
            if (!Peer || !Control->Fits(*Peer))
                throw EComponentError(u"%s: the back-end has no peer for %s", {Name, Control->Name});
            // Fits has just confirmed the peer's class; TEdit and TLabel rely on that when they
            // static_cast their peer.
            Control->SetPeer(std::move(Peer));
        }
        std::vector<TControlPeer*> Stops;
        // Must follow the loop above: only now does every control have a peer to hand over.
        for (const TControl* Stop : FTabOrder)
            Stops.push_back(Stop->Peer());
        FWindow->SetTabOrder(Stops);
    } catch (...) {
        // A failure halfway leaves some controls with peers and others without; all are cleared,
        // and the form is as if no window had been tried.
        DestroyWindow();
        throw;
    }
}

void TForm::DestroyWindow()
{
    // The controls' peers first: they live inside the window.
    for (const std::unique_ptr<TControl>& Control : FControls)
        Control->SetPeer(nullptr);
    // FFocused and FEntered are kept, so a window built again returns to the field last used and
    // does not count it as newly entered.
    FWindow.reset();
}

void TForm::WindowFocused()
{
    TControl* Next = FFocused ? FFocused : FTabOrder.empty() ? nullptr : FTabOrder.front();
    if (Next)
        FocusControl(*Next);
}

void TForm::FieldEntered(TEdit& Field, TFocusEntry How)
{
    // Whatever comes while the core moves the focus itself is the window's entry.
    if (FMovingFocus)
        How = TFocusEntry::feWindow;
    FFocused = &Field;
    // Recorded for a pointer entry as well: a field first clicked into and later handed back by
    // the window is no longer a first entry, so its selection is left alone.
    const bool First = std::find(FEntered.begin(), FEntered.end(), &Field) == FEntered.end();
    if (First)
        FEntered.push_back(&Field);
    if (SelectsOnEntry(How, First))
        Field.SelectAll();
}

void TForm::FocusControl(TControl& Control)
{
    // Without a window or peer there is nothing to focus. A call made while a move is under way is
    // dropped, so moves do not nest.
    if (!FWindow || !Control.Peer() || FMovingFocus)
        return;
    // Set around SetFocus so that an entry reported during the call counts as the window's, and
    // reset on both ways out; left set, it would block every later move.
    FMovingFocus = true;
    try {
        FWindow->SetFocus(*Control.Peer());
    } catch (...) {
        FMovingFocus = false;
        throw;
    }
    FMovingFocus = false;
}

void TApplication::Initialize() {}

void TApplication::SetWidgetSet(TWidgetSet* WidgetSet)
{
    FWidgetSet = WidgetSet;
    // A callback posted earlier then finds the queue empty and does nothing.
    FBoxes.clear();
    FBoxOpen = false;
}

void TApplication::Adopt(std::unique_ptr<TForm> Form)
{
    // The window is built before the form joins FForms, so a failure here destroys the form and
    // leaves the application's list and main form unchanged.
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
    // Reached even when there was no window to run, so pointers CreateForm handed out must not be
    // used after Run.
    DestroyComponents();
}

void TApplication::HandleException(TObject* Sender, const Exception& E)
{
    if (OnException) {
        OnException(Sender, E);
    } else if (FWidgetSet) {
        // Only the words the box shows wait in the queue, never a pasted megabyte.
        FBoxes.push_back(ErrorBoxText(E));
        // Only the first text in an idle queue posts. With more waiting, a callback is already
        // due, and while a box is open its closing posts the next.
        if (FBoxes.size() == 1 && !FBoxOpen)
            PostNextBox();
    } else {
        ShowException(E);
    }
}

void TApplication::ShowException(const Exception& E)
{
    ShowBox(ErrorBoxText(E));
}

void TApplication::PostNextBox()
{
    FWidgetSet->BoxComing();
    FWidgetSet->Post([this]() noexcept {
        // ShowException may have opened a box since the post. The text then stays queued, and that
        // box's closing posts again.
        if (FBoxOpen || FBoxes.empty())
            return;
        try {
            const String Text = std::move(FBoxes.front());
            // Taken off before showing: a modal box may close inside ShowBox, and its closing
            // callback would otherwise find the same text still waiting.
            FBoxes.pop_front();
            ShowBox(Text);
        } catch (...) {
            // Out of memory: no box to show it in either.
        }
    });
}

void TApplication::ShowBox(const String& Text)
{
    if (!FWidgetSet) {
        // fputs, not fprintf: a program that never gets here (the page) need not carry printf.
        std::fputs((Utf8(Text) + '\n').c_str(), stderr);
        return;
    }
    const std::unique_ptr<TBoxMeasure> Measure = FWidgetSet->MeasureErrorBox();
    const String Lines = BreakLongRuns(
        Text, [&](std::u16string_view Piece) { return Measure->TextWidth(Piece); },
        ErrorBoxWidth(Measure->ScreenWidth(), Measure->PixelsPerInch(), Measure->SpansScreen()));
    // One box at a time: what comes meanwhile waits until this one is closed, whether the
    // back-end's box is modal or returns at once.
    FBoxOpen = true;
    FWidgetSet->ShowErrorBox(Title, Lines, [this] {
        // Cleared before the next post, whose callback would otherwise see a box open and return.
        FBoxOpen = false;
        // The focus back where it was before the box.
        if (FMainForm)
            FMainForm->WindowFocused();
        if (!FBoxes.empty())
            PostNextBox();
    });
}

void TApplication::DestroyComponents()
{
    // The main form last: it may be the owner the others' windows hang on.
    while (!FForms.empty())
        FForms.pop_back();
    FMainForm = nullptr;
}
