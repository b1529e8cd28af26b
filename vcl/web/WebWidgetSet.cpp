// SPDX-License-Identifier: MIT
#include "WebWidgetSet.h"

#include "Buttons.h"
#include "ErrorBox.h"
#include "StdCtrls.h"

#include <emscripten.h>

#include <deque>

// The page's side (WebDom.js and the files beside it). An element is known by a number (0 for none); a text
// goes as UTF-16 code units and their count, so that whatever was typed, lone surrogates included, comes back
// as it was. An element that reports to the core holds its peer's address, which the page hands back.
extern "C" {
// Each answers 0 where the page was built without the element.
int brywen_window(const char16_t* Name, int NameLength, const char16_t* Caption, int CaptionLength, int Width,
                  int Height, void* Form);
int brywen_edit(const char16_t* Name, int NameLength, void* Peer);
int brywen_label(const char16_t* Name, int NameLength, bool Live);
int brywen_speed_button(const char16_t* Name, int NameLength, void* Peer);
void brywen_describe(int Element, const char16_t* AccessibleName, int AccessibleNameLength,
                     const char16_t* Description, int DescriptionLength);
void brywen_set_text(int Element, const char16_t* Text, int Length);
int brywen_text_length(int Element);
void brywen_copy_text(int Element, char16_t* Out);
void brywen_select_all(int Element);
void brywen_set_down(int Element, bool Down);
void brywen_announce(int Element);
void brywen_destroy(int Element);
void brywen_tab_order(int Window, const int* Elements, int Count);
void brywen_focus(int Element);
void brywen_show(int Window);
void brywen_post();
void brywen_box_coming();
int brywen_box_text_width(const char16_t* Text, int Length);
int brywen_box_screen_width();
bool brywen_box_spans_screen();
void brywen_show_box(const char16_t* Caption, int CaptionLength, const char16_t* Text, int Length,
                     int LineWidth);
}

namespace {

int Length(std::u16string_view Text)
{
    return static_cast<int>(Text.size());
}

// One element of the page, removed with its owner.
class TElement
{
public:
    explicit TElement(int Id) : Id(Id) {}
    TElement(const TElement&) = delete;
    TElement& operator=(const TElement&) = delete;
    ~TElement()
    {
        if (Id)
            brywen_destroy(Id);
    }

    String Text() const
    {
        String Text(static_cast<std::size_t>(brywen_text_length(Id)), u'\0');
        brywen_copy_text(Id, Text.data());
        return Text;
    }
    void SetText(const String& Text) const { brywen_set_text(Id, Text.data(), Length(Text)); }

    const int Id;
};

// A control's element, whatever the kind of its peer.
class TWebElement
{
public:
    explicit TWebElement(int Id) : FElement(Id) {}
    virtual ~TWebElement() = default;
    int Id() const { return FElement.Id; }

protected:
    TElement FElement;
};

template <class TPeer> class TWebPeer : public TPeer, public TWebElement
{
public:
    explicit TWebPeer(int Id) : TWebElement(Id) {}
    String Text() const override { return FElement.Text(); }
    void SetText(const String& Text) override { FElement.SetText(Text); }
};

} // namespace

// The form's element; its text is the document's title.
class TWebForm : public TWindowPeer
{
public:
    explicit TWebForm(TForm& Form)
        : Form(Form), FElement(brywen_window(Form.Name.data(), Length(Form.Name), Form.Caption.data(),
                                             Length(Form.Caption), Form.ClientWidth, Form.ClientHeight, this))
    {}
    String Text() const override { return FElement.Text(); }
    void SetText(const String& Text) override { FElement.SetText(Text); }
    void SetTabOrder(const std::vector<TControlPeer*>& Stops) override;
    void SetFocus(TControlPeer& Control) override;
    int Id() const { return FElement.Id; }

    TForm& Form;

private:
    TElement FElement;
};

// The page reports how the focus came to the field; the core says whether it selects.
class TWebEdit : public TWebPeer<TEditPeer>
{
public:
    explicit TWebEdit(TEdit& Control)
        : TWebPeer(brywen_edit(Control.Name.data(), Length(Control.Name), this)), Control(Control)
    {}
    void SelectAll() override { brywen_select_all(Id()); }

    TEdit& Control;
};

// The result line: where the core makes it a live region, the page announces each of its
// texts through live regions beside it.
class TWebLabel : public TWebPeer<TLabelPeer>
{
public:
    explicit TWebLabel(const TLabel& Control)
        : TWebPeer(brywen_label(Control.Name.data(), Length(Control.Name), Control.LiveRegion()))
    {}
    void Announce() override { brywen_announce(Id()); }
};

// The page reports the pointer on the button; the core decides the click and the face.
class TWebSpeedButton : public TWebPeer<TSpeedButtonPeer>
{
public:
    explicit TWebSpeedButton(TSpeedButton& Control)
        : TWebPeer(brywen_speed_button(Control.Name.data(), Length(Control.Name), this)), Control(Control)
    {}
    void SetDown(bool Down) override { brywen_set_down(Id(), Down); }

    TSpeedButton& Control;
};

void TWebForm::SetFocus(TControlPeer& Control)
{
    brywen_focus(dynamic_cast<TWebElement&>(Control).Id());
}

void TWebForm::SetTabOrder(const std::vector<TControlPeer*>& Stops)
{
    std::vector<int> Ids;
    for (TControlPeer* Stop : Stops)
        Ids.push_back(dynamic_cast<TWebElement&>(*Stop).Id());
    brywen_tab_order(FElement.Id, Ids.data(), static_cast<int>(Ids.size()));
}

namespace {

std::deque<std::function<void()>>& Posted()
{
    static std::deque<std::function<void()>> Queue;
    return Queue;
}

// Run when the page's error box closes; the core shows one at a time.
std::function<void()>& BoxClosed()
{
    static std::function<void()> Closed;
    return Closed;
}

// The error box's font, measured by the page in CSS pixels, which are 96 to the inch.
class TWebBoxMeasure : public TBoxMeasure
{
public:
    int TextWidth(std::u16string_view Text) const override
    {
        return brywen_box_text_width(Text.data(), Length(Text));
    }
    int ScreenWidth() const override { return brywen_box_screen_width(); }
    int PixelsPerInch() const override { return 96; }
    bool SpansScreen() const override { return brywen_box_spans_screen(); }
};

// A pointer event as the page reports it: the DOM's button (0 the main one, a touch or a
// pen's contact; 1 the middle; 2 the right) and pointerType (0 a mouse, 1 a touch, 2 a pen),
// the place in the form's units.
TPointerEvent Pointer(int Button, int X, int Y, int Id)
{
    TPointerEvent Event;
    Event.Button = Button == 1   ? TMouseButton::mbMiddle
                   : Button == 2 ? TMouseButton::mbRight
                                 : TMouseButton::mbLeft;
    Event.X = X;
    Event.Y = Y;
    Event.PointerId = Id;
    return Event;
}

} // namespace

// What the page reports. Nothing raised in C++ goes back into its frames: the core hands
// whatever a handler raises to the application.
extern "C" {

// How: 0 the keyboard (the page's Tab), 1 a pointer press on the field; anything else is
// what the page cannot attribute.
EMSCRIPTEN_KEEPALIVE void brywen_enter(TWebEdit* Peer, int How) noexcept
{
    Peer->Control.Enter(How == 0   ? TFocusEntry::feKeyboard
                        : How == 1 ? TFocusEntry::fePointer
                                   : TFocusEntry::feUnknown);
}

// The form shown, or its page given the focus again.
EMSCRIPTEN_KEEPALIVE void brywen_window_focused(TWebForm* Peer) noexcept
{
    try {
        Peer->Form.WindowFocused();
    } catch (...) {
        // Moving the focus raises nothing of the page's; left is running out of memory.
    }
}

// Type: 0 down, 1 move, 2 up, 3 the pointer's events taken away. Answers whether the
// button is now pressed, so that the page keeps the pointer's events for it.
EMSCRIPTEN_KEEPALIVE bool brywen_pointer(TWebSpeedButton* Peer, int Type, int Button, int X, int Y, int Id,
                                         int /*Kind*/, bool /*DoubleClick*/) noexcept
{
    const TPointerEvent Event = Pointer(Button, X, Y, Id);
    switch (Type) {
    case 0:
        Peer->Control.PointerDown(Event);
        break;
    case 1:
        Peer->Control.PointerMove(Event);
        break;
    case 2:
        Peer->Control.PointerUp(Event);
        break;
    default:
        Peer->Control.PointerCancel();
        break;
    }
    return Peer->Control.Pressed();
}

EMSCRIPTEN_KEEPALIVE void brywen_assistive_press(TWebSpeedButton* Peer) noexcept
{
    Peer->Control.AssistivePress();
}

EMSCRIPTEN_KEEPALIVE void brywen_box_closed() noexcept
{
    const std::function<void()> Closed = std::move(BoxClosed());
    BoxClosed() = nullptr;
    if (Closed)
        Closed();
}

EMSCRIPTEN_KEEPALIVE void brywen_run_posted() noexcept
{
    try {
        if (Posted().empty())
            return;
        const std::function<void()> Callback = std::move(Posted().front());
        Posted().pop_front();
        Callback();
    } catch (...) {
        // The core posts only callbacks that catch for themselves: left is running out of
        // memory, which nothing could be shown for.
    }
}
}

std::unique_ptr<TWindowPeer> TWebWidgetSet::CreateWindow(TForm& Form)
{
    // The page was built with the form (FormCompiler --page): its look and geometry are there
    // already, and the program adopts its elements by their names.
    auto Window = std::make_unique<TWebForm>(Form);
    if (!Window->Id())
        throw EComponentError(u"%s: the page was built without it", {String(Form.Name)});
    return Window;
}

std::unique_ptr<TControlPeer> TWebWidgetSet::CreatePeer(TWindowPeer&, TControl& Control)
{
    std::unique_ptr<TControlPeer> Peer;
    switch (Control.Kind) {
    case TControlKind::ckEdit:
        Peer = std::make_unique<TWebEdit>(static_cast<TEdit&>(Control));
        break;
    case TControlKind::ckLabel:
        Peer = std::make_unique<TWebLabel>(static_cast<const TLabel&>(Control));
        break;
    case TControlKind::ckSpeedButton:
        Peer = std::make_unique<TWebSpeedButton>(static_cast<TSpeedButton&>(Control));
        break;
    }
    const int Id = dynamic_cast<TWebElement&>(*Peer).Id();
    if (!Id)
        return nullptr; // the core refuses the form
    brywen_describe(Id, Control.AccessibleName.data(), Length(Control.AccessibleName),
                    Control.AccessibleDescription.data(), Length(Control.AccessibleDescription));
    Peer->SetText(Control.Text());
    return Peer;
}

void TWebWidgetSet::Run(TWindowPeer& MainWindow)
{
    brywen_show(static_cast<TWebForm&>(MainWindow).Id());
    emscripten_exit_with_live_runtime();
}

void TWebWidgetSet::Post(std::function<void()> Callback)
{
    Posted().push_back(std::move(Callback));
    brywen_post();
}

void TWebWidgetSet::BoxComing()
{
    brywen_box_coming();
}

std::unique_ptr<TBoxMeasure> TWebWidgetSet::MeasureErrorBox()
{
    return std::make_unique<TWebBoxMeasure>();
}

void TWebWidgetSet::ShowErrorBox(const String& Caption, const String& Text, std::function<void()> Closed)
{
    BoxClosed() = std::move(Closed);
    // The width the core broke the lines at, for a box that spans the screen to wrap at too.
    const TWebBoxMeasure Measure;
    brywen_show_box(Caption.data(), Length(Caption), Text.data(), Length(Text),
                    ErrorBoxWidth(Measure.ScreenWidth(), Measure.PixelsPerInch(), Measure.SpansScreen()));
}
