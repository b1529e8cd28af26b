// SPDX-License-Identifier: MIT
#include "WebWidgetSet.h"

#include "WebButtons.h"
#include "WebExports.h"
#include "WebForms.h"
#include "WebStdCtrls.h"

#include <deque>

namespace {

std::deque<std::function<void()>>& Posted()
{
    static std::deque<std::function<void()>> Queue;
    return Queue;
}

} // namespace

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

void brywen_run_posted() noexcept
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
