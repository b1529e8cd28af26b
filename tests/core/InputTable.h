// SPDX-License-Identifier: MIT
// The shared table of tests/cases/Input.tsv, which each back-end's tests drive with their own
// native events, and the controls that record the core's calls those make.
#pragma once

#include "Buttons.h"
#include "Cases.h"
#include "StdCtrls.h"

#include <sstream>
#include <string>
#include <vector>

struct TInputRow
{
    std::string Name;
    std::vector<std::string> Native;
    std::vector<std::string> Core;
};

inline std::vector<std::string> InputEvents(const String& Cell)
{
    std::vector<std::string> Events;
    const std::string Text = Utf8(Cell);
    if (Text == "-")
        return Events;
    std::istringstream In(Text);
    for (std::string Event; std::getline(In, Event, ',');)
        Events.push_back(Event.substr(Event.find_first_not_of(' ')));
    return Events;
}

// The rows that hold for Backend ("qt", "win32", "web").
inline std::vector<TInputRow> InputRows(const std::string& Backend)
{
    std::vector<TInputRow> Rows;
    for (const TCase& Case : ReadCases("Input.tsv", 3)) {
        std::istringstream Backends(Utf8(Case.Cells[0]));
        for (std::string Name; Backends >> Name;)
            if (Name == Backend)
                Rows.push_back({Case.Name, InputEvents(Case.Cells[1]), InputEvents(Case.Cells[2])});
    }
    return Rows;
}

// A button that writes down each call a back-end makes, in the table's words, and then
// does what the core does.
class TRecordingButton : public TSpeedButton
{
public:
    std::vector<std::string> Calls;

    TRecordingButton() = default;
    // In the place of another button, whose peer it stands in for.
    explicit TRecordingButton(const TControl& Place)
    {
        Left = Place.Left;
        Top = Place.Top;
        Width = Place.Width;
        Height = Place.Height;
    }

    void PointerDown(const TPointerEvent& E) override
    {
        Calls.push_back("down " + Of(E));
        TSpeedButton::PointerDown(E);
    }
    void PointerMove(const TPointerEvent& E) override
    {
        Calls.push_back(std::string("move ") + Place(E));
        TSpeedButton::PointerMove(E);
    }
    void PointerUp(const TPointerEvent& E) override
    {
        Calls.push_back("up " + Of(E));
        TSpeedButton::PointerUp(E);
    }
    void PointerCancel() override
    {
        Calls.push_back("cancel");
        TSpeedButton::PointerCancel();
    }
    void AssistivePress() noexcept override
    {
        Calls.push_back("assistive");
        TSpeedButton::AssistivePress();
    }

private:
    const char* Place(const TPointerEvent& E) const { return Contains(E.X, E.Y) ? "in" : "out"; }
    std::string Of(const TPointerEvent& E) const
    {
        const char* const Buttons[] = {"left", "right", "middle"};
        return std::string(Buttons[static_cast<int>(E.Button)]) + ' ' + Place(E);
    }
};

class TRecordingEdit : public TEdit
{
public:
    std::vector<std::string> Calls;

    void Enter(TFocusEntry How) override
    {
        const char* const Causes[] = {"keyboard", "pointer", "window", "unknown"};
        Calls.push_back(std::string("enter ") + Causes[static_cast<int>(How)]);
        TEdit::Enter(How);
    }
};

// The core's calls a row's native events make, each event sent by Send: the button's, then
// the field's.
template <class TSend>
std::vector<std::string> PlayRow(const TInputRow& Row, TRecordingButton& Button, TRecordingEdit& Edit,
                                 TSend&& Send)
{
    Button.Calls.clear();
    Edit.Calls.clear();
    for (const std::string& Event : Row.Native)
        Send(Event);
    std::vector<std::string> Calls = Button.Calls;
    Calls.insert(Calls.end(), Edit.Calls.begin(), Edit.Calls.end());
    return Calls;
}
