// SPDX-License-Identifier: MIT
#include "WebWidgetSet.h"

#include <emscripten.h>

#include <deque>
#include <unordered_map>

// WebDom.js. An element is known by a number (0 for none); a text goes as UTF-16 code units
// and their count, so that whatever was typed, lone surrogates included, comes back as it was.
extern "C" {
int brywen_window(const char16_t* Caption, int CaptionLength, int Width, int Height, const char16_t* Font,
                  int FontLength, int FontPixels, const char* Color);
int brywen_edit(int Window);
int brywen_label(int Window, const char* Justify);
int brywen_speed_button(int Window);
void brywen_place(int Element, const char16_t* Name, int NameLength, int Left, int Top, int Width, int Height,
                  const char16_t* AccessibleName, int AccessibleNameLength);
void brywen_set_text(int Element, const char16_t* Text, int Length);
int brywen_text_length(int Element);
void brywen_copy_text(int Element, char16_t* Out);
void brywen_destroy(int Element);
void brywen_tab_order(int Window, const int* Elements, int Count);
void brywen_show(int Window);
void brywen_post();
int brywen_box_text_width(const char16_t* Text, int Length);
int brywen_box_screen_width();
void brywen_show_box(const char16_t* Caption, int CaptionLength, const char16_t* Text, int Length);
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
    ~TElement() { brywen_destroy(Id); }

    String Text() const
    {
        String Text(static_cast<std::size_t>(brywen_text_length(Id)), u'\0');
        brywen_copy_text(Id, Text.data());
        return Text;
    }
    void SetText(const String& Text) const { brywen_set_text(Id, Text.data(), Length(Text)); }

    const int Id;
};

class TWebControl : public TControlPeer
{
public:
    explicit TWebControl(int Id) : FElement(Id) {}
    String Text() const override { return FElement.Text(); }
    void SetText(const String& Text) override { FElement.SetText(Text); }
    int Id() const { return FElement.Id; }

private:
    TElement FElement;
};

// The form's element; its text is the document's title.
class TWebWindow : public TWindowPeer
{
public:
    explicit TWebWindow(int Id) : FElement(Id) {}
    String Text() const override { return FElement.Text(); }
    void SetText(const String& Text) override { FElement.SetText(Text); }
    void SetTabOrder(const std::vector<TControlPeer*>& Stops) override
    {
        std::vector<int> Ids;
        for (TControlPeer* Stop : Stops)
            Ids.push_back(static_cast<TWebControl*>(Stop)->Id());
        brywen_tab_order(FElement.Id, Ids.data(), static_cast<int>(Ids.size()));
    }
    int Id() const { return FElement.Id; }

private:
    TElement FElement;
};

// The buttons the page may report a click on, by element.
std::unordered_map<int, TSpeedButton*>& Buttons()
{
    static std::unordered_map<int, TSpeedButton*> Known;
    return Known;
}

class TWebSpeedButton : public TWebControl
{
public:
    TWebSpeedButton(int Id, TSpeedButton& Control) : TWebControl(Id) { Buttons()[Id] = &Control; }
    ~TWebSpeedButton() override { Buttons().erase(Id()); }
};

std::deque<std::function<void()>>& Posted()
{
    static std::deque<std::function<void()>> Queue;
    return Queue;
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
};

const char* Justify(TAlignment Alignment)
{
    switch (Alignment) {
    case TAlignment::taCenter:
        return "center";
    case TAlignment::taRightJustify:
        return "flex-end";
    case TAlignment::taLeftJustify:
        break;
    }
    return "flex-start";
}

const char* CssColor(TColor Color)
{
    switch (Color) {
    case TColor::clBtnFace:
        return "ButtonFace";
    case TColor::clDefault:
        break;
    }
    return "Canvas";
}

} // namespace

// The page calls these two; nothing raised in C++ goes back into its frames.
extern "C" EMSCRIPTEN_KEEPALIVE void brywen_click(int Element) noexcept
{
    const auto Found = Buttons().find(Element);
    if (Found != Buttons().end())
        Found->second->Click(); // hands what the handler raises to the application
}

extern "C" EMSCRIPTEN_KEEPALIVE void brywen_run_posted() noexcept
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

std::unique_ptr<TWindowPeer> TWebWidgetSet::CreateWindow(TForm& Form)
{
    // The page places the form; a character height (a negative FontHeight) is in pixels at
    // 96 to the inch, as CSS pixels are. Fixed-size or not, the element keeps its size.
    const int FontPixels = Form.FontHeight < 0 ? -Form.FontHeight : Form.FontHeight;
    return std::make_unique<TWebWindow>(
        brywen_window(Form.Caption.data(), Length(Form.Caption), Form.ClientWidth, Form.ClientHeight,
                      Form.FontName.data(), Length(Form.FontName), FontPixels, CssColor(Form.Color)));
}

std::unique_ptr<TControlPeer> TWebWidgetSet::CreatePeer(TWindowPeer& Window, TControl& Control)
{
    const int Parent = static_cast<TWebWindow&>(Window).Id();
    std::unique_ptr<TWebControl> Peer;
    switch (Control.Kind) {
    case TControlKind::ckEdit:
        Peer = std::make_unique<TWebControl>(brywen_edit(Parent));
        break;
    case TControlKind::ckLabel:
        Peer = std::make_unique<TWebControl>(
            brywen_label(Parent, Justify(static_cast<const TLabel&>(Control).Alignment)));
        break;
    case TControlKind::ckSpeedButton:
        Peer = std::make_unique<TWebSpeedButton>(brywen_speed_button(Parent),
                                                 static_cast<TSpeedButton&>(Control));
        break;
    }
    brywen_place(Peer->Id(), Control.Name.data(), Length(Control.Name), Control.Left, Control.Top,
                 Control.Width, Control.Height, Control.AccessibleName.data(),
                 Length(Control.AccessibleName));
    Peer->SetText(Control.Text());
    return Peer;
}

void TWebWidgetSet::Run(TWindowPeer& MainWindow)
{
    brywen_show(static_cast<TWebWindow&>(MainWindow).Id());
    emscripten_exit_with_live_runtime();
}

void TWebWidgetSet::Post(std::function<void()> Callback)
{
    Posted().push_back(std::move(Callback));
    brywen_post();
}

std::unique_ptr<TBoxMeasure> TWebWidgetSet::MeasureErrorBox()
{
    return std::make_unique<TWebBoxMeasure>();
}

void TWebWidgetSet::ShowErrorBox(const String& Caption, const String& Text)
{
    brywen_show_box(Caption.data(), Length(Caption), Text.data(), Length(Text));
}
