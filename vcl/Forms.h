// SPDX-License-Identifier: MIT
// The form base class, the application object, and the seam a back-end fills in.
#pragma once

#include "Buttons.h"
#include "FormDescription.h"
#include "StdCtrls.h"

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

    TControlPeer* Peer() const { return FPeer; }
    void SetPeer(TControlPeer* Peer) { FPeer = Peer; }

private:
    std::vector<std::unique_ptr<TControl>> FControls;
    std::vector<TControl*> FTabOrder;
    TControlPeer* FPeer = nullptr; // the window; its text is the caption
};

// The back-end: builds native windows for loaded forms, runs the message loop and shows
// error boxes. Without one the forms have no windows and run the same.
class TWidgetSet
{
public:
    virtual ~TWidgetSet() = default;
    virtual void CreateWindow(TForm& Form) = 0;
    virtual void DestroyWindow(TForm& Form) = 0;
    // Shows the form and runs the message loop until it is closed.
    virtual void Run(TForm& MainForm) = 0;
    // Shows the error from the message loop, once the event that raised it is done with.
    virtual void QueueException(const Exception& E) = 0;
    // A modal box with the stop icon and one OK button, captioned with Title().
    virtual void ShowErrorBox(const String& Text) = 0;
    // The application's title: the program file's name.
    virtual String Title() const = 0;
};

// An inserted text of up to 200 characters whole, of a longer one its first and last 100
// with " … " between: a pasted megabyte would outgrow any screen. No surrogate pair is split.
String Shortened(const String& Text);

// The words of the error box for E: its message, long inserted texts shortened, and a full stop.
String ErrorBoxText(const Exception& E);

class TApplication
{
public:
    using TExceptionEvent = std::function<void(TObject* Sender, const Exception& E)>;

    // Called in place of the error box when set; tests capture failures with it.
    TExceptionEvent OnException;

    void Initialize();

    template <class T> void CreateForm(T*& Reference)
    {
        auto Form = std::make_unique<T>();
        Form->Load(T::Description, T::Published);
        Reference = Form.get();
        Adopt(std::move(Form));
    }

    TForm* MainForm() const { return FMainForm; }

    // Shows the main form and runs the message loop until the main form closes.
    void Run();

    void HandleException(TObject* Sender, const Exception& E);
    void ShowException(const Exception& E);

    // Frees the forms the application owns; Run does it once the loop has ended.
    void DestroyComponents();

    TWidgetSet* WidgetSet() const { return FWidgetSet; }
    void SetWidgetSet(TWidgetSet* WidgetSet) { FWidgetSet = WidgetSet; }

private:
    void Adopt(std::unique_ptr<TForm> Form);

    std::vector<std::unique_ptr<TForm>> FForms;
    TForm* FMainForm = nullptr;
    TWidgetSet* FWidgetSet = nullptr;
};

extern TApplication* const Application;
