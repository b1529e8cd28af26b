// SPDX-License-Identifier: MIT
#include "Buttons.h"
#include "Forms.h"

void TSpeedButton::Click() noexcept
{
    if (!OnClick)
        return;
    try {
        OnClick(this);
    } catch (const Exception& E) {
        Application->HandleException(this, E);
    } catch (const std::exception& E) {
        const std::string_view What = E.what();
        Application->HandleException(this, Exception(String(What.begin(), What.end())));
    } catch (...) {
        Application->HandleException(this, Exception(u"Unknown exception"));
    }
}
