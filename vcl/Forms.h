// SPDX-License-Identifier: MIT
// The form base class and the application object.
#pragma once

#include "Buttons.h"
#include "FormDescription.h"
#include "StdCtrls.h"
#include "WidgetSet.h"

#include <deque>
#include <memory>
#include <type_traits>
#include <vector>

class TForm;

// What the form description may name of a form class: its control fields and its handlers,
// a typed table of member pointers in place of run-time type information.
struct TPublishedField
{
    std::u16string_view Name;
    bool (*Bind)(TForm& Form, TControl& Control); // false when the control is of another class
};

struct TPublishedMethod
{
    std::u16string_view Name;
    void (*Invoke)(TForm& Form, TObject* Sender);
};

struct TPublishedSection
{
    std::span<const TPublishedField> Fields;
    std::span<const TPublishedMethod> Methods;
};

template <class T> struct MemberOf;
template <class C, class M> struct MemberOf<M C::*>
{
    using Class = C;
    using Type = M;
};

template <auto Member> constexpr TPublishedField PublishedField(std::u16string_view Name)
{
    using Form = typename MemberOf<decltype(Member)>::Class;
    using Control = std::remove_pointer_t<typename MemberOf<decltype(Member)>::Type>;
    return {Name, [](TForm& F, TControl& C) {
                auto* Typed = dynamic_cast<Control*>(&C);
                static_cast<Form&>(F).*Member = Typed;
                return Typed != nullptr;
            }};
}

template <auto Handler> constexpr TPublishedMethod PublishedMethod(std::u16string_view Name)
{
    using Form = typename MemberOf<decltype(Handler)>::Class;
    return {Name, [](TForm& F, TObject* Sender) { (static_cast<Form&>(F).*Handler)(Sender); }};
}

// Raised when a form description names what its class does not publish.
class EComponentError : public Exception
{
public:
    using Exception::Exception;
};

class TForm : public TComponent
{
public:
    TForm() = default;
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;
    ~TForm() override;

    String ClassName; // as the description names it; the Windows back-end's window class
    String Caption;
    int Left = 0;
    int Top = 0;
    int ClientWidth = 0;
    int ClientHeight = 0;
    TBorderStyle BorderStyle = TBorderStyle::bsSizeable;
    TColor Color = TColor::clDefault;
    String FontName;
    int FontHeight = 0;

    // In the order the description lists them; the form owns them.
    const std::vector<std::unique_ptr<TControl>>& Controls() const { return FControls; }
    const std::vector<TControl*>& TabOrder() const { return FTabOrder; }
    TControl* FindControl(std::u16string_view Name) const;

    // Creates the controls the description lists, sets what it gives, binds each control to
    // the published field of its name and each OnClick to the published handler it names.
    void Load(const TFormDescription& Description, const TPublishedSection& Published);

    // Builds the native window and its controls' peers; DestroyWindow takes them down again,
    // each control keeping its last text.
    void CreateWindow(TWidgetSet& WidgetSet);
    void DestroyWindow();
    TWindowPeer* Window() const { return FWindow.get(); }

    // Reported by the back-end: the window was shown or activated again, or its frame got
    // the focus. The focus goes to the field that had it last, the first time to the first
    // stop of the tab order; so it does when a box over the window has closed.
    void WindowFocused();
    // Moves the focus to Control through the window; what it selects is the window's entry.
    void FocusControl(TControl& Control);
    // The field that had the focus last; null before any had it.
    TControl* FocusedControl() const { return FFocused; }

    // Whether a field entered so selects its whole text. From the keyboard it does, so that
    // typing replaces it; so does the first entry the window hands it (the first stop as the
    // window shows). A press keeps the caret where it was pressed, and a field the window
    // hands back is as it was left. A focus of unknown cause (a screen reader's move, a
    // script's) counts as the window's. The page's early script applies the same table.
    static constexpr bool SelectsOnEntry(TFocusEntry How, bool First)
    {
        return How == TFocusEntry::feKeyboard || (How != TFocusEntry::fePointer && First);
    }

private:
    // What a field of the form reports of its entry (TEdit::Enter).
    void FieldEntered(TEdit& Field, TFocusEntry How);

    std::vector<std::unique_ptr<TControl>> FControls;
    std::vector<TControl*> FTabOrder;
    std::unique_ptr<TWindowPeer> FWindow;
    TControl* FFocused = nullptr;
    std::vector<const TControl*> FEntered; // the fields entered so far
    bool FMovingFocus = false;
};

class TApplication
{
public:
    using TExceptionEvent = std::function<void(TObject* Sender, const Exception& E)>;

    // Called in place of the error box when set; tests capture failures with it.
    TExceptionEvent OnException;

    // The caption of the error box: the program file's name, which the platform sets.
    String Title;

    void Initialize();

    template <class T> void CreateForm(T*& Reference)
    {
        auto Form = std::make_unique<T>();
        Form->Load(T::Description, T::Published);
        T* const Made = Form.get();
        Adopt(std::move(Form)); // on failure the form is gone, and Reference is left as it was
        Reference = Made;
    }

    TForm* MainForm() const { return FMainForm; }

    // Shows the main form and runs the message loop until the main form closes.
    void Run();

    // What an event handler raised: the error box comes up from the message loop once the
    // event is done with, so whoever sent it (a screen reader pressing the button, say) has
    // its answer first; and one box at a time, in the order they were raised.
    void HandleException(TObject* Sender, const Exception& E);
    // The error box for E, now: captioned with Title, its words and line breaks the core's.
    void ShowException(const Exception& E);

    // Frees the forms the application owns; Run does it once the loop has ended.
    void DestroyComponents();

    TWidgetSet* WidgetSet() const { return FWidgetSet; }
    // A new back-end starts with no box open and none waiting.
    void SetWidgetSet(TWidgetSet* WidgetSet);

private:
    void Adopt(std::unique_ptr<TForm> Form);
    void PostNextBox();
    void ShowBox(const String& Text);

    std::vector<std::unique_ptr<TForm>> FForms;
    std::deque<String> FBoxes; // the words of the boxes still to come
    bool FBoxOpen = false;
    TForm* FMainForm = nullptr;
    TWidgetSet* FWidgetSet = nullptr;
};

extern TApplication* const Application;
