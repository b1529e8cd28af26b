// SPDX-License-Identifier: MIT
// The error box: the page's modal dialog (WebErrorBox.js), its words and lines the core's.
#include "ErrorBox.h"
#include "WebControls.h"
#include "WebExports.h"
#include "WebWidgetSet.h"

namespace {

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

} // namespace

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

void brywen_box_closed() noexcept
{
    const std::function<void()> Closed = std::move(BoxClosed());
    BoxClosed() = nullptr;
    if (Closed)
        Closed();
}
