// SPDX-License-Identifier: MIT
// The form, loaded from its description: binding by name, the Calculate action through the
// button on the shared case tables, and what the core asks of a back-end, through a
// recording stand-in for one.
#include "Cases.h"
#include "ErrorBox.h"
#include "Unit1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <optional>
#include <stdexcept>

namespace {

String Text(std::u16string_view View)
{
    return String(View);
}

// The loaded form against the facts the form compiler wrote of the description, column by
// column: what Load drops or mixes up shows here by name.
TEST(FormLoad, MatchesTheFactsTable)
{
    std::vector<TCase> Facts = ReadTable(BRYWEN_FORM_FACTS, 12);
    Application->CreateForm(Form1);
    EXPECT_EQ(Form1, Application->MainForm());
    ASSERT_EQ(Facts.size(), Form1->Controls().size() + 1);
    std::vector<std::pair<int, String>> Stops;
    for (const TCase& Row : Facts) {
        SCOPED_TRACE(Row.Name);
        const String Name = FromUtf8(Row.Name);
        const auto Cell = [&](int Column) { return Row.Cells[static_cast<std::size_t>(Column)]; };
        const auto Number = [&](int Column) { return std::stoi(Utf8(Cell(Column))); };
        // class, index, left, top, width, height, text, accessibleName, tab, font, fontHeight,
        // accessibleDescription
        if (Name == Form1->Name) {
            EXPECT_EQ(Cell(0), Form1->ClassName);
            EXPECT_EQ(Number(2), Form1->Left);
            EXPECT_EQ(Number(3), Form1->Top);
            EXPECT_EQ(Number(4), Form1->ClientWidth);
            EXPECT_EQ(Number(5), Form1->ClientHeight);
            EXPECT_EQ(Cell(6), Form1->Caption);
            EXPECT_EQ(Cell(9), Form1->FontName);
            EXPECT_EQ(Number(10), Form1->FontHeight);
            continue;
        }
        const TControl* Control = Form1->FindControl(Name);
        ASSERT_NE(Control, nullptr);
        EXPECT_EQ(Form1->Controls()[static_cast<std::size_t>(Number(1))].get(), Control);
        const char* const Classes[] = {"TEdit", "TLabel", "TSpeedButton"};
        EXPECT_EQ(Utf8(Cell(0)), Classes[static_cast<int>(Control->Kind)]);
        EXPECT_EQ(Number(2), Control->Left);
        EXPECT_EQ(Number(3), Control->Top);
        EXPECT_EQ(Number(4), Control->Width);
        EXPECT_EQ(Number(5), Control->Height);
        EXPECT_EQ(Cell(6), Control->Text());
        EXPECT_EQ(Cell(7), Control->AccessibleName);
        EXPECT_EQ(Cell(11), Control->AccessibleDescription);
        if (!Cell(8).empty())
            Stops.emplace_back(Number(8), Name);
    }
    std::sort(Stops.begin(), Stops.end());
    ASSERT_EQ(Form1->TabOrder().size(), Stops.size());
    for (std::size_t I = 0; I < Stops.size(); ++I)
        EXPECT_EQ(Form1->TabOrder()[I]->Name, Stops[I].second);
    // Each published field is bound to the control of its name.
    EXPECT_EQ(Form1->Edit1, Form1->FindControl(u"Edit1"));
    EXPECT_EQ(Form1->Edit2, Form1->FindControl(u"Edit2"));
    EXPECT_EQ(Form1->Edit3, Form1->FindControl(u"Edit3"));
    EXPECT_EQ(Form1->Label1, Form1->FindControl(u"Label1"));
    EXPECT_EQ(Form1->SpeedButton1, Form1->FindControl(u"SpeedButton1"));
    Application->DestroyComponents();
}

class FormsTest : public testing::Test
{
protected:
    std::vector<String> Failures;

    void SetUp() override
    {
        Application->OnException = [this](TObject* Sender, const Exception& E) {
            EXPECT_EQ(Sender, Form1->SpeedButton1);
            Failures.push_back(E.Message());
        };
        Application->CreateForm(Form1);
    }

    void TearDown() override
    {
        Application->DestroyComponents();
        Application->OnException = nullptr;
    }

    void Type(const TCase& Case)
    {
        Form1->Edit1->SetText(Case.Cells[0]);
        Form1->Edit2->SetText(Case.Cells[1]);
        Form1->Edit3->SetText(Case.Cells[2]);
    }
};

TEST_F(FormsTest, ShowsEachResultOfTheTable)
{
    for (const TCase& Case : ReadCases("Calculate.tsv", 4)) {
        SCOPED_TRACE(Case.Name);
        Type(Case);
        Form1->SpeedButton1->Click();
        EXPECT_EQ(Form1->Label1->Text(), Case.Cells[3]);
    }
    EXPECT_TRUE(Failures.empty());
}

TEST_F(FormsTest, RefusesEachTextOfTheTableAndKeepsTheLine)
{
    for (const TCase& Case : ReadCases("Refused.tsv", 4)) {
        SCOPED_TRACE(Case.Name);
        Form1->Label1->SetText(u"kept");
        Type(Case);
        Failures.clear();
        Form1->SpeedButton1->Click();
        EXPECT_EQ(Failures, std::vector<String>{Case.Cells[3]});
        EXPECT_EQ(Form1->Label1->Text(), u"kept");
    }
}

TEST_F(FormsTest, NamesTheFirstBadFieldInTheOrderCryOreAmount)
{
    const struct
    {
        const char16_t *Amount, *Cry, *Ore, *Named;
    } Cases[] = {
        {u"a", u"c", u"o", u"'c' is not a valid integer value"},
        {u"a", u"1", u"o", u"'o' is not a valid integer value"},
        {u"a", u"1", u"1", u"'a' is not a valid integer value"},
        {u"1", u"0", u"0", u"The cost of one batch (1 Cry + 15 S.Ore) must be above 0, not 0"},
    };
    for (const auto& Case : Cases) {
        Form1->Edit1->SetText(Case.Amount);
        Form1->Edit2->SetText(Case.Cry);
        Form1->Edit3->SetText(Case.Ore);
        Failures.clear();
        Form1->SpeedButton1->Click();
        EXPECT_EQ(Failures, std::vector<String>{Case.Named});
    }
    EXPECT_EQ(Form1->Label1->Text(), u"Result");
}

// A form class whose description names what it does not publish.
class TSmallForm : public TForm
{
public:
    TSpeedButton* SpeedButton1 = nullptr;
    std::function<void()> Raise; // what the handler does
    void SpeedButton1Click(TObject*)
    {
        if (Raise)
            Raise();
    }
};

// Loads a description of one control into Form.
void LoadSmallForm(TSmallForm& Form, TControlKind Kind, std::u16string_view Name, std::u16string_view OnClick,
                   std::u16string_view TabStop = {})
{
    static constexpr TPublishedField Fields[] = {PublishedField<&TSmallForm::SpeedButton1>(u"SpeedButton1")};
    static constexpr TPublishedMethod Methods[] = {
        PublishedMethod<&TSmallForm::SpeedButton1Click>(u"SpeedButton1Click")};
    const TControlDescription Controls[] = {{.Kind = Kind,
                                             .Name = Name,
                                             .Left = 0,
                                             .Top = 0,
                                             .Width = 10,
                                             .Height = 10,
                                             .Text = u"",
                                             .AccessibleName = u"",
                                             .AccessibleDescription = u"",
                                             .Alignment = TAlignment::taLeftJustify,
                                             .OnClick = OnClick}};
    const std::u16string_view Stops[] = {TabStop};
    const TFormDescription Description = {
        .ClassName = u"TSmallForm",
        .Name = u"SmallForm",
        .Caption = u"",
        .Left = 0,
        .Top = 0,
        .ClientWidth = 10,
        .ClientHeight = 10,
        .BorderStyle = TBorderStyle::bsDialog,
        .Color = TColor::clBtnFace,
        .FontName = u"",
        .FontHeight = 0,
        .Controls = Controls,
        .TabOrder = TabStop.empty() ? std::span<const std::u16string_view>()
                                    : std::span<const std::u16string_view>(Stops),
    };
    Form.Load(Description, {Fields, Methods});
}

std::optional<String> LoadError(TControlKind Kind, std::u16string_view Name, std::u16string_view OnClick,
                                std::u16string_view TabStop = {})
{
    try {
        TSmallForm Form;
        LoadSmallForm(Form, Kind, Name, OnClick, TabStop);
        return std::nullopt;
    } catch (const EComponentError& E) {
        return E.Message();
    }
}

TEST(FormLoad, NamesWhatTheClassDoesNotPublish)
{
    const TControlKind Button = TControlKind::ckSpeedButton;
    EXPECT_EQ(LoadError(Button, u"SpeedButton1", u"SpeedButton1Click"), std::nullopt);
    EXPECT_EQ(LoadError(Button, u"SpeedButton1", u"SpeedButton1Clik"),
              u"SmallForm: no published handler SpeedButton1Clik for the OnClick of SpeedButton1");
    EXPECT_EQ(LoadError(Button, u"SpeedButton2", u""),
              u"SmallForm: no published field SpeedButton2 for the control of that name");
    EXPECT_EQ(LoadError(TControlKind::ckEdit, u"SpeedButton1", u""),
              u"SmallForm: the published field SpeedButton1 is of another class than the control");
    EXPECT_EQ(LoadError(Button, u"SpeedButton1", u"", u"Edit9"),
              u"SmallForm: the tab order names Edit9, which is no control");
}

// Whatever a handler raises reaches the application as an Exception, with the button as
// the sender; nothing unwinds out of the click into a back-end.
TEST(FormLoad, HandsOnWhateverTheHandlerRaises)
{
    TSmallForm Form;
    LoadSmallForm(Form, TControlKind::ckSpeedButton, u"SpeedButton1", u"SpeedButton1Click");
    std::vector<String> Handed;
    Application->OnException = [&](TObject* Sender, const Exception& E) {
        EXPECT_EQ(Sender, Form.SpeedButton1);
        Handed.push_back(E.Message());
    };
    const std::function<void()> Raises[] = {
        [] { throw EConvertError(u"'%s' is not a valid integer value", {u"x"}); },
        [] { throw std::runtime_error("disk full"); },
        [] { throw 7; },
    };
    for (const auto& Raise : Raises) {
        Form.Raise = Raise;
        Form.SpeedButton1->Click();
    }
    Application->OnException = nullptr;
    EXPECT_EQ(Handed,
              (std::vector<String>{u"'x' is not a valid integer value", u"disk full", u"Unknown exception"}));
}

// A back-end that records what the core asks of it. Text is measured one pixel a code
// unit, on a screen 60 pixels wide: the box's lines may then run 30. A box stays open until
// the test closes it, as a page's dialog does.
class TRecordingWidgetSet : public TWidgetSet
{
public:
    std::vector<String> Log;
    std::vector<std::function<void()>> Posted;
    std::vector<std::vector<TControlPeer*>> TabOrders;
    std::vector<std::function<void()>> OpenBoxes;  // the Closed of each box still open
    std::function<void(const String& Name)> Focus; // the back-end's report of a focus moved
    bool NoPeers = false;                          // a back-end that knows no peer for a kind
    bool WrongPeers = false;                       // one that makes a field's peer for every kind

    template <class Base> class TPeer : public Base
    {
    public:
        TPeer(TRecordingWidgetSet& Set, String Name, String Text)
            : FSet(Set), FName(std::move(Name)), FText(std::move(Text))
        {}
        ~TPeer() override { FSet.Log.push_back(u"release " + FName); }
        String Text() const override { return FText; }
        void SetText(const String& Text) override { FText = Text; }
        const String& Name() const { return FName; }

    protected:
        void Record(const String& What) { FSet.Log.push_back(What + u' ' + FName); }
        TRecordingWidgetSet& FSet;

    private:
        String FName;
        String FText;
    };
    class TWindow : public TPeer<TWindowPeer>
    {
    public:
        using TPeer::TPeer;
        void SetTabOrder(const std::vector<TControlPeer*>& Stops) override
        {
            FSet.TabOrders.push_back(Stops);
        }
        void SetFocus(TControlPeer& Control) override;
    };
    class TEditPeer : public TPeer<::TEditPeer>
    {
    public:
        using TPeer::TPeer;
        void SelectAll() override { Record(u"select"); }
    };
    class TLabelPeer : public TPeer<::TLabelPeer>
    {
    public:
        using TPeer::TPeer;
        void Announce() override { Record(u"announce"); }
    };
    class TButtonPeer : public TPeer<TSpeedButtonPeer>
    {
    public:
        using TPeer::TPeer;
        void SetDown(bool Down) override { Record(Down ? u"down" : u"up"); }
    };

    std::unique_ptr<TWindowPeer> CreateWindow(TForm& Form) override
    {
        Log.push_back(u"window " + Form.Name);
        return std::make_unique<TWindow>(*this, Form.Name, Form.Caption);
    }
    std::unique_ptr<TControlPeer> CreatePeer(TWindowPeer&, TControl& Control) override
    {
        Log.push_back(u"peer " + Control.Name);
        if (NoPeers)
            return nullptr;
        if (WrongPeers)
            return std::make_unique<TEditPeer>(*this, Control.Name, Control.Text());
        switch (Control.Kind) {
        case TControlKind::ckEdit:
            return std::make_unique<TEditPeer>(*this, Control.Name, Control.Text());
        case TControlKind::ckLabel:
            return std::make_unique<TLabelPeer>(*this, Control.Name, Control.Text());
        case TControlKind::ckSpeedButton:
            return std::make_unique<TButtonPeer>(*this, Control.Name, Control.Text());
        }
        return nullptr;
    }
    void Run(TWindowPeer& Window) override { Log.push_back(u"run " + Window.Text()); }
    void Post(std::function<void()> Callback) override { Posted.push_back(std::move(Callback)); }
    void BoxComing() override { Log.push_back(u"coming box"); }

    bool SpansScreen = false; // a phone's box: its lines may run all 60

    class TMeasure : public TBoxMeasure
    {
    public:
        explicit TMeasure(bool Spans) : FSpans(Spans) {}
        int TextWidth(std::u16string_view Text) const override { return static_cast<int>(Text.size()); }
        int ScreenWidth() const override { return 60; }
        int PixelsPerInch() const override { return 96; }
        bool SpansScreen() const override { return FSpans; }

    private:
        bool FSpans;
    };
    std::unique_ptr<TBoxMeasure> MeasureErrorBox() override
    {
        return std::make_unique<TMeasure>(SpansScreen);
    }
    void ShowErrorBox(const String& Caption, const String& Text, std::function<void()> Closed) override
    {
        Log.push_back(u"box " + Caption + u": " + Text);
        OpenBoxes.push_back(std::move(Closed));
    }

    void RunPosted()
    {
        const std::vector<std::function<void()>> Now = std::move(Posted);
        Posted.clear();
        for (const auto& Callback : Now)
            Callback();
    }
    void CloseBox()
    {
        ASSERT_FALSE(OpenBoxes.empty());
        const std::function<void()> Closed = std::move(OpenBoxes.front());
        OpenBoxes.erase(OpenBoxes.begin());
        Closed();
    }
    std::vector<String> Boxes() const
    {
        std::vector<String> Found;
        std::copy_if(Log.begin(), Log.end(), std::back_inserter(Found),
                     [](const String& Line) { return Line.starts_with(u"box "); });
        return Found;
    }
    // What the log gained since Mark.
    std::vector<String> Since(std::size_t Mark) const
    {
        return {Log.begin() + static_cast<std::ptrdiff_t>(Mark), Log.end()};
    }
};

// A focus moved is a focus reported, as every platform does: the field's entry comes from
// inside the request.
void TRecordingWidgetSet::TWindow::SetFocus(TControlPeer& Control)
{
    auto& Peer = dynamic_cast<TRecordingWidgetSet::TEditPeer&>(Control);
    FSet.Log.push_back(u"focus " + Peer.Name());
    if (FSet.Focus)
        FSet.Focus(Peer.Name());
}

class SeamTest : public testing::Test
{
protected:
    TRecordingWidgetSet WidgetSet;

    void SetUp() override
    {
        Application->Title = u"brywen";
        Application->SetWidgetSet(&WidgetSet);
        Application->CreateForm(Form1);
    }
    void TearDown() override
    {
        Application->DestroyComponents();
        Application->SetWidgetSet(nullptr);
    }
};

TEST_F(SeamTest, BuildsThePeersInTheDescriptionsOrderAndReleasesThemBeforeTheWindow)
{
    EXPECT_EQ(WidgetSet.Log, (std::vector<String>{u"window Form1", u"peer Label1", u"peer SpeedButton1",
                                                  u"peer Edit1", u"peer Edit2", u"peer Edit3"}));
    ASSERT_EQ(WidgetSet.TabOrders.size(), 1u);
    EXPECT_EQ(WidgetSet.TabOrders[0],
              (std::vector<TControlPeer*>{Form1->Edit1->Peer(), Form1->Edit2->Peer(), Form1->Edit3->Peer()}));
    EXPECT_EQ(Form1->Edit2->Peer()->Text(), u"2820"); // the peer starts with the control's text

    Form1->Edit1->Peer()->SetText(u"typed");
    Form1->DestroyWindow();
    EXPECT_EQ(Form1->Edit1->Text(), u"typed"); // kept when the window goes
    const std::vector<String> Released(WidgetSet.Log.end() - 6, WidgetSet.Log.end());
    EXPECT_EQ(Released, (std::vector<String>{u"release Label1", u"release SpeedButton1", u"release Edit1",
                                             u"release Edit2", u"release Edit3", u"release Form1"}));
}

TEST_F(SeamTest, ShowsTheBoxOnceTheClickIsDoneWithItsWordsAndBreaks)
{
    Form1->Edit1->SetText(String(70, u'7') + u'x');
    const std::size_t Mark = WidgetSet.Log.size();
    Form1->SpeedButton1->Click();
    EXPECT_TRUE(WidgetSet.Boxes().empty()); // not from inside the click
    EXPECT_EQ(WidgetSet.Posted.size(), 1u);
    EXPECT_EQ(WidgetSet.Since(Mark), std::vector<String>{u"coming box"}); // told from inside it
    EXPECT_EQ(Form1->Label1->Text(), u"Result");

    WidgetSet.RunPosted();
    // Lines of at most 30 pixels here, broken only inside the run without a space.
    EXPECT_EQ(WidgetSet.Boxes(),
              (std::vector<String>{u"box brywen: '" + String(29, u'7') + u'\n' + String(30, u'7') + u'\n' +
                                   String(11, u'7') + u"x' is not a valid integer value."}));
}

TEST_F(SeamTest, BreaksABoxThatSpansTheScreenAtItsWholeWidth)
{
    WidgetSet.SpansScreen = true;
    Form1->Edit1->SetText(String(70, u'7') + u'x');
    Form1->SpeedButton1->Click();
    WidgetSet.RunPosted();
    EXPECT_EQ(WidgetSet.Boxes(),
              (std::vector<String>{u"box brywen: '" + String(59, u'7') + u'\n' + String(11, u'7') +
                                   u"x' is not a valid integer value."}));
}

// What is raised while a box is open waits for it to close, in order, one box at a time,
// whether the back-end's box returns at once or not.
TEST_F(SeamTest, ShowsOneBoxAtATimeInTheOrderRaised)
{
    const auto ClickWith = [](const char16_t* Cry) {
        Form1->Edit2->SetText(Cry);
        Form1->SpeedButton1->Click();
    };
    ClickWith(u"a");
    WidgetSet.RunPosted();
    ClickWith(u"b");
    ClickWith(u"c");
    WidgetSet.RunPosted();
    EXPECT_EQ(WidgetSet.Boxes().size(), 1u); // b and c wait while a is open

    WidgetSet.CloseBox();
    EXPECT_EQ(WidgetSet.Boxes().size(), 1u); // not from inside the box's closing either
    WidgetSet.RunPosted();
    WidgetSet.RunPosted(); // a second pass shows nothing more while b is open
    EXPECT_EQ(WidgetSet.Boxes().size(), 2u);
    WidgetSet.CloseBox();
    WidgetSet.RunPosted();
    WidgetSet.CloseBox();
    WidgetSet.RunPosted();
    EXPECT_EQ(WidgetSet.Boxes(), (std::vector<String>{u"box brywen: 'a' is not a valid integer value.",
                                                      u"box brywen: 'b' is not a valid integer value.",
                                                      u"box brywen: 'c' is not a valid integer value."}));
    EXPECT_TRUE(WidgetSet.OpenBoxes.empty());
    EXPECT_TRUE(WidgetSet.Posted.empty());
}

// The pointer on the button, as each back-end reports it: whether it clicks, and the faces
// the button is told to show. The button (8, 34, 121 x 17) is hit-tested by the core: In is a
// point on it, Out one just past its right edge, Edge its last column; a second pointer (2)
// may not take over a press, nor end it.
TEST_F(SeamTest, ClicksOnALeftPressReleasedOverTheButton)
{
    enum TStep {
        Down,
        DownOut,
        DownRight,
        DownMiddle,
        Down2,
        MoveOut,
        MoveIn,
        Move2Out,
        UpIn,
        UpOut,
        UpEdge,
        UpRightIn,
        Up2In,
        Cancel,
        Gone,
        Assistive
    };
    const struct
    {
        const char* Name;
        std::vector<TStep> Steps;
        int Clicks;
        std::vector<String> Faces;
    } Cases[] = {
        {"press and release over it", {Down, UpIn}, 1, {u"down", u"up"}},
        {"released outside", {Down, UpOut}, 0, {u"down", u"up"}},
        {"released on its last column", {Down, UpEdge}, 1, {u"down", u"up"}},
        {"out and back in, released over it",
         {Down, MoveOut, MoveIn, UpIn},
         1,
         {u"down", u"up", u"down", u"up"}},
        {"in and out, released outside",
         {Down, MoveOut, MoveIn, MoveOut, UpOut},
         0,
         {u"down", u"up", u"down", u"up"}},
        {"a press reported off the button", {DownOut, UpIn}, 0, {}},
        {"the right button", {DownRight, UpRightIn}, 0, {}},
        {"the middle button", {DownMiddle, MoveIn, UpIn}, 0, {}},
        {"pressed outside, released over it", {MoveIn, UpIn}, 0, {}},
        {"a right release while the left is held", {Down, UpRightIn, UpIn}, 1, {u"down", u"up"}},
        {"a second press while held", {Down, Down, UpIn}, 1, {u"down", u"up"}},
        {"another pointer moved off and released", {Down, Down2, Move2Out, Up2In, UpIn}, 1, {u"down", u"up"}},
        {"another pointer's release alone", {Down, Up2In, UpOut}, 0, {u"down", u"up"}},
        {"cancelled", {Down, Cancel, UpIn}, 0, {u"down", u"up"}},
        {"the peer gone while held", {Down, Gone, UpIn}, 0, {u"down"}},
        {"a screen reader's press", {Assistive}, 1, {}},
        {"two clicks", {Down, UpIn, Down, UpIn}, 2, {u"down", u"up", u"down", u"up"}},
    };
    TSpeedButton& Button = *Form1->SpeedButton1;
    ASSERT_EQ(Button.Left, 8);
    ASSERT_EQ(Button.Top, 34);
    ASSERT_EQ(Button.Width, 121);
    ASSERT_EQ(Button.Height, 17);
    const auto At = [](int X, int Id = 1, TMouseButton B = TMouseButton::mbLeft) {
        TPointerEvent E;
        E.Button = B;
        E.X = X;
        E.Y = 40;
        E.PointerId = Id;
        return E;
    };
    const int In = 60, Out = 129, Edge = 128;
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        int Clicks = 0;
        Button.OnClick = [&](TObject* Sender) {
            EXPECT_EQ(Sender, &Button);
            ++Clicks;
        };
        const std::size_t Mark = WidgetSet.Log.size();
        for (const TStep Step : Case.Steps) {
            switch (Step) {
            case Down:
                Button.PointerDown(At(In));
                break;
            case DownOut:
                Button.PointerDown(At(Out));
                break;
            case DownRight:
                Button.PointerDown(At(In, 1, TMouseButton::mbRight));
                break;
            case DownMiddle:
                Button.PointerDown(At(In, 1, TMouseButton::mbMiddle));
                break;
            case Down2:
                Button.PointerDown(At(In, 2));
                break;
            case MoveOut:
                Button.PointerMove(At(Out));
                break;
            case MoveIn:
                Button.PointerMove(At(In));
                break;
            case Move2Out:
                Button.PointerMove(At(Out, 2));
                break;
            case UpIn:
                Button.PointerUp(At(In));
                break;
            case UpOut:
                Button.PointerUp(At(Out));
                break;
            case UpEdge:
                Button.PointerUp(At(Edge));
                break;
            case UpRightIn:
                Button.PointerUp(At(In, 1, TMouseButton::mbRight));
                break;
            case Up2In:
                Button.PointerUp(At(In, 2));
                break;
            case Cancel:
                Button.PointerCancel();
                break;
            case Gone:
                Form1->DestroyWindow();
                Form1->CreateWindow(WidgetSet);
                break;
            case Assistive:
                Button.AssistivePress();
                break;
            }
        }
        EXPECT_EQ(Clicks, Case.Clicks);
        std::vector<String> Faces;
        for (const String& Line : WidgetSet.Since(Mark))
            if (Line == u"down SpeedButton1" || Line == u"up SpeedButton1")
                Faces.push_back(Line.substr(0, Line.find(u' ')));
        EXPECT_EQ(Faces, Case.Faces);
        EXPECT_FALSE(Button.Pressed());
        EXPECT_FALSE(Button.Down());
    }
}

// The hit test at each of the button's edges (8, 34, 121 x 17): its first and last column
// and row are on it, the pixel past each edge is not, whichever way from the press.
TEST_F(SeamTest, HitTestsEachEdgeOfTheButton)
{
    TSpeedButton& Button = *Form1->SpeedButton1;
    const struct
    {
        const char* Name;
        int X, Y;
        bool On;
    } Points[] = {
        {"its top left", 8, 34, true},
        {"its bottom right", 128, 50, true},
        {"just left of it", 7, 40, false},
        {"just right of it", 129, 40, false},
        {"just above it", 60, 33, false},
        {"just below it", 60, 51, false},
        {"below it, as far as it is wide", 60, 154, false},
    };
    int Clicks = 0;
    Button.OnClick = [&](TObject*) { ++Clicks; };
    for (const auto& Point : Points) {
        SCOPED_TRACE(Point.Name);
        TPointerEvent E;
        E.X = Point.X;
        E.Y = Point.Y;
        EXPECT_EQ(Button.Contains(Point.X, Point.Y), Point.On);
        // Pressed there, and released there after a press in the middle.
        Clicks = 0;
        Button.PointerDown(E);
        EXPECT_EQ(Button.Down(), Point.On);
        Button.PointerUp(E);
        EXPECT_EQ(Clicks, Point.On ? 1 : 0);
        TPointerEvent Middle;
        Middle.X = 60;
        Middle.Y = 40;
        Clicks = 0;
        Button.PointerDown(Middle);
        Button.PointerMove(E);
        EXPECT_EQ(Button.Down(), Point.On);
        Button.PointerUp(E);
        EXPECT_EQ(Clicks, Point.On ? 1 : 0);
    }
}

// Two pointers, each pressed, moved and released on or off the button, in every order the
// two can interleave: the first to press on the button holds the press, and only its moves
// set the face and its release clicks; the other changes nothing, before, during or after.
TEST_F(SeamTest, KeepsThePressWithTheFirstOfTwoPointersInEveryOrder)
{
    TSpeedButton& Button = *Form1->SpeedButton1;
    int Clicks = 0;
    Button.OnClick = [&](TObject*) { ++Clicks; };
    enum TKind { kDown, kMove, kUp };
    struct TStep
    {
        int Id;
        TKind Kind;
        bool In;
    };
    // Each pointer's script: its press, move and release each on the button or off it.
    std::vector<std::vector<TStep>> Scripts[2];
    for (int Id = 1; Id <= 2; ++Id)
        for (int Bits = 0; Bits < 8; ++Bits)
            Scripts[Id - 1].push_back(
                {{Id, kDown, (Bits & 1) != 0}, {Id, kMove, (Bits & 2) != 0}, {Id, kUp, (Bits & 4) != 0}});
    int Orders = 0;
    for (const auto& A : Scripts[0])
        for (const auto& B : Scripts[1])
            // Every interleaving: which of the six steps are the first pointer's.
            for (int Mask = 0; Mask < 64; ++Mask) {
                if (std::popcount(static_cast<unsigned>(Mask)) != 3)
                    continue;
                std::vector<TStep> Steps;
                std::size_t I = 0, J = 0;
                for (int K = 0; K < 6; ++K)
                    Steps.push_back((Mask >> K) & 1 ? A[I++] : B[J++]);
                ++Orders;
                Clicks = 0;
                int Holder = 0, Expected = 0;
                bool Face = false;
                std::string Trace;
                for (const TStep& Step : Steps) {
                    TPointerEvent E;
                    E.PointerId = Step.Id;
                    E.X = 60;
                    E.Y = Step.In ? 40 : 51; // just below it
                    Trace += std::to_string(Step.Id) +
                             (Step.Kind == kDown   ? " down "
                              : Step.Kind == kMove ? " move "
                                                   : " up ") +
                             (Step.In ? "in, " : "out, ");
                    if (Step.Kind == kDown) {
                        Button.PointerDown(E);
                        if (!Holder && Step.In) {
                            Holder = Step.Id;
                            Face = true;
                        }
                    } else if (Step.Kind == kMove) {
                        Button.PointerMove(E);
                        if (Holder == Step.Id)
                            Face = Step.In;
                    } else {
                        Button.PointerUp(E);
                        if (Holder == Step.Id) {
                            Holder = 0;
                            Face = false;
                            Expected += Step.In ? 1 : 0;
                        }
                    }
                    ASSERT_EQ(Button.Down(), Face) << Trace;
                    ASSERT_EQ(Button.Pressed(), Holder != 0) << Trace;
                    ASSERT_EQ(Clicks, Expected) << Trace;
                }
            }
    EXPECT_EQ(Orders, 8 * 8 * 20);
}

// The window hands the focus to the first stop when it is first shown, and back to the
// field that had it when it is activated again or a box over it has closed; the entry that
// comes of it is the window's, whatever the platform called it.
TEST_F(SeamTest, TheCoreMovesTheFocusOnShowAndAfterABox)
{
    // The back-end reports the entry its move makes, and cannot attribute it.
    WidgetSet.Focus = [](const String& Name) {
        static_cast<TEdit*>(Form1->FindControl(Name))->Enter(TFocusEntry::feUnknown);
    };
    std::size_t Mark = WidgetSet.Log.size();
    Form1->WindowFocused();
    EXPECT_EQ(WidgetSet.Since(Mark), (std::vector<String>{u"focus Edit1", u"select Edit1"}));

    Form1->Edit2->Enter(TFocusEntry::fePointer);
    Mark = WidgetSet.Log.size();
    Form1->WindowFocused();
    EXPECT_EQ(WidgetSet.Since(Mark), std::vector<String>{u"focus Edit2"}); // as it was left

    Form1->Edit2->SetText(u"x");
    Form1->SpeedButton1->Click();
    WidgetSet.RunPosted();
    Mark = WidgetSet.Log.size();
    WidgetSet.CloseBox();
    EXPECT_EQ(WidgetSet.Since(Mark), std::vector<String>{u"focus Edit2"});
}

// What a platform cannot attribute is the window's: the first time it selects, after that
// it keeps the field as it was.
TEST_F(SeamTest, CountsAFocusOfUnknownCauseAsTheWindows)
{
    std::size_t Mark = WidgetSet.Log.size();
    Form1->Edit3->Enter(TFocusEntry::feUnknown);
    EXPECT_EQ(WidgetSet.Since(Mark), std::vector<String>{u"select Edit3"});
    Form1->Edit3->Enter(TFocusEntry::fePointer);
    Mark = WidgetSet.Log.size();
    Form1->Edit3->Enter(TFocusEntry::feUnknown);
    EXPECT_EQ(WidgetSet.Since(Mark), std::vector<String>{});
    EXPECT_EQ(Form1->FocusedControl(), Form1->Edit3);
}

// How a field was entered decides whether its whole text is selected.
TEST_F(SeamTest, SelectsTheWholeFieldWhenEnteredFromTheKeyboard)
{
    const struct
    {
        const char* Name;
        std::vector<TFocusEntry> Entries;
        std::vector<bool> Selects;
    } Cases[] = {
        {"Tab", {TFocusEntry::feKeyboard}, {true}},
        {"a click", {TFocusEntry::fePointer}, {false}},
        {"the first focus of a shown window", {TFocusEntry::feWindow}, {true}},
        {"handed back after a Tab", {TFocusEntry::feKeyboard, TFocusEntry::feWindow}, {true, false}},
        {"handed back after a click", {TFocusEntry::fePointer, TFocusEntry::feWindow}, {false, false}},
        {"handed back twice", {TFocusEntry::feWindow, TFocusEntry::feWindow}, {true, false}},
        {"Tab again after a click", {TFocusEntry::fePointer, TFocusEntry::feKeyboard}, {false, true}},
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Name);
        // A form of its own each time: the form remembers which fields were entered.
        Application->DestroyComponents();
        Application->CreateForm(Form1);
        for (std::size_t I = 0; I < Case.Entries.size(); ++I) {
            const std::size_t Mark = WidgetSet.Log.size();
            Form1->Edit2->Enter(Case.Entries[I]);
            EXPECT_EQ(WidgetSet.Since(Mark),
                      Case.Selects[I] ? std::vector<String>{u"select Edit2"} : std::vector<String>{});
        }
        EXPECT_EQ(Form1->FocusedControl(), Form1->Edit2);
    }
}

// A label known by its text is announced with each new text; one with a name of its own is not.
TEST_F(SeamTest, AnnouncesANewLineOfALabelKnownByItsText)
{
    const std::size_t Mark = WidgetSet.Log.size();
    Form1->Edit1->SetText(u"100");
    Form1->Edit2->SetText(u"2");
    Form1->Edit3->SetText(u"1");
    Form1->SpeedButton1->Click();
    EXPECT_EQ(Form1->Label1->Text(), u"5 Cry, 75 S.Ore");
    EXPECT_EQ(WidgetSet.Since(Mark), std::vector<String>{u"announce Label1"});
    EXPECT_TRUE(Form1->Label1->LiveRegion());

    TLabel Named;
    Named.Name = u"Label9";
    Named.AccessibleName = u"Batches";
    Named.SetPeer(std::make_unique<TRecordingWidgetSet::TLabelPeer>(WidgetSet, Named.Name, u""));
    const std::size_t Before = WidgetSet.Log.size();
    Named.SetText(u"1 Cry, 15 S.Ore");
    EXPECT_FALSE(Named.LiveRegion());
    EXPECT_EQ(WidgetSet.Since(Before), std::vector<String>{});
}

TEST_F(SeamTest, RunsTheLoopOnTheMainWindow)
{
    Application->Run();
    EXPECT_NE(std::find(WidgetSet.Log.begin(), WidgetSet.Log.end(),
                        String(u"run ") + Text(TForm1::Description.Caption)),
              WidgetSet.Log.end());
    EXPECT_EQ(Application->MainForm(), nullptr); // the forms are freed once the loop ends
}

// A back-end without a peer for a kind, or with a peer of another kind, stops the form from
// being made, with the control named.
TEST(SeamFailure, RefusesAMissingPeerAndOneOfAnotherKind)
{
    for (const bool Wrong : {false, true}) {
        SCOPED_TRACE(Wrong ? "another kind" : "missing");
        TRecordingWidgetSet WidgetSet;
        WidgetSet.NoPeers = !Wrong;
        WidgetSet.WrongPeers = Wrong;
        Application->SetWidgetSet(&WidgetSet);
        TForm1* Made = nullptr;
        try {
            Application->CreateForm(Made);
            ADD_FAILURE() << "no error";
        } catch (const EComponentError& E) {
            EXPECT_EQ(E.Message(), u"Form1: the back-end has no peer for Label1");
        }
        EXPECT_EQ(Made, nullptr);
        EXPECT_EQ(WidgetSet.Log.back(), u"release Form1"); // the window made so far is gone again
        Application->SetWidgetSet(nullptr);
    }
}

} // namespace
