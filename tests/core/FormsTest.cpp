// SPDX-License-Identifier: MIT
// The form, loaded from its description: binding by name, the Calculate action through the
// button on the shared case tables, and what the core asks of a back-end, through a
// recording stand-in for one.
#include "Cases.h"
#include "ErrorBox.h"
#include "Unit1.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>

namespace {

String Text(std::u16string_view View)
{
    return String(View);
}

TEST(FormLoad, TakesEveryFactFromTheDescription)
{
    const TFormDescription& D = TForm1::Description;
    Application->CreateForm(Form1);
    EXPECT_EQ(Form1, Application->MainForm());
    EXPECT_EQ(Form1->ClassName, D.ClassName);
    EXPECT_EQ(Form1->Name, D.Name);
    EXPECT_EQ(Form1->Caption, D.Caption);
    EXPECT_EQ(Form1->Left, D.Left);
    EXPECT_EQ(Form1->Top, D.Top);
    EXPECT_EQ(Form1->ClientWidth, D.ClientWidth);
    EXPECT_EQ(Form1->ClientHeight, D.ClientHeight);
    EXPECT_EQ(Form1->BorderStyle, D.BorderStyle);
    EXPECT_EQ(Form1->Color, D.Color);
    EXPECT_EQ(Form1->FontName, D.FontName);
    EXPECT_EQ(Form1->FontHeight, D.FontHeight);

    // Each published field is bound to the control of its name, in the description's order.
    const TControl* const Fields[] = {Form1->Edit1, Form1->Label1, Form1->SpeedButton1, Form1->Edit2,
                                      Form1->Edit3};
    ASSERT_EQ(Form1->Controls().size(), D.Controls.size());
    for (std::size_t I = 0; I < D.Controls.size(); ++I) {
        const TControlDescription& Item = D.Controls[I];
        const TControl& C = *Form1->Controls()[I];
        SCOPED_TRACE(Utf8(Item.Name));
        EXPECT_EQ(C.Kind, Item.Kind);
        EXPECT_EQ(C.Name, Item.Name);
        EXPECT_EQ(std::count(std::begin(Fields), std::end(Fields), &C), 1);
        EXPECT_EQ(C.Left, Item.Left);
        EXPECT_EQ(C.Top, Item.Top);
        EXPECT_EQ(C.Width, Item.Width);
        EXPECT_EQ(C.Height, Item.Height);
        EXPECT_EQ(C.Text(), Item.Text);
        EXPECT_EQ(C.AccessibleName, Item.AccessibleName);
        if (C.Kind == TControlKind::ckLabel) {
            EXPECT_EQ(static_cast<const TLabel&>(C).Alignment, Item.Alignment);
        }
    }
    ASSERT_EQ(Form1->TabOrder().size(), D.TabOrder.size());
    for (std::size_t I = 0; I < D.TabOrder.size(); ++I)
        EXPECT_EQ(Form1->TabOrder()[I]->Name, D.TabOrder[I]);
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
    std::vector<std::function<void()>> OpenBoxes; // the Closed of each box still open
    bool NoPeers = false;                         // a back-end that knows no peer for a kind

    template <class Base> class TPeer : public Base
    {
    public:
        TPeer(TRecordingWidgetSet& Set, String Name, String Text)
            : FSet(Set), FName(std::move(Name)), FText(std::move(Text))
        {}
        ~TPeer() override { FSet.Log.push_back(u"release " + FName); }
        String Text() const override { return FText; }
        void SetText(const String& Text) override { FText = Text; }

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
    Form1->SpeedButton1->Click();
    EXPECT_TRUE(WidgetSet.Boxes().empty()); // not from inside the click
    EXPECT_EQ(WidgetSet.Posted.size(), 1u);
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
// the button is told to show. In: a press on the button (which a back-end reports only
// there), Move: in or out while held, Up: the release, in or out.
TEST_F(SeamTest, ClicksOnALeftPressReleasedOverTheButton)
{
    enum TStep { Down, DownRight, DownMiddle, MoveOut, MoveIn, UpIn, UpOut, UpRightIn, Cancel, Accessible };
    const struct
    {
        const char* Name;
        std::vector<TStep> Steps;
        int Clicks;
        std::vector<String> Faces;
    } Cases[] = {
        {"press and release over it", {Down, UpIn}, 1, {u"down", u"up"}},
        {"released outside", {Down, UpOut}, 0, {u"down", u"up"}},
        {"out and back in, released over it",
         {Down, MoveOut, MoveIn, UpIn},
         1,
         {u"down", u"up", u"down", u"up"}},
        {"in and out, released outside",
         {Down, MoveOut, MoveIn, MoveOut, UpOut},
         0,
         {u"down", u"up", u"down", u"up"}},
        {"the right button", {DownRight, UpRightIn}, 0, {}},
        {"the middle button", {DownMiddle, MoveIn, UpIn}, 0, {}},
        {"pressed outside, released over it", {MoveIn, UpIn}, 0, {}},
        {"a right release while the left is held", {Down, UpRightIn, UpIn}, 1, {u"down", u"up"}},
        {"a second press while held", {Down, Down, UpIn}, 1, {u"down", u"up"}},
        {"cancelled", {Down, Cancel, UpIn}, 0, {u"down", u"up"}},
        {"a screen reader's press", {Accessible}, 1, {}},
        {"two clicks", {Down, UpIn, Down, UpIn}, 2, {u"down", u"up", u"down", u"up"}},
    };
    TSpeedButton& Button = *Form1->SpeedButton1;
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
                Button.MouseDown(TMouseButton::mbLeft);
                break;
            case DownRight:
                Button.MouseDown(TMouseButton::mbRight);
                break;
            case DownMiddle:
                Button.MouseDown(TMouseButton::mbMiddle);
                break;
            case MoveOut:
                Button.MouseMove(false);
                break;
            case MoveIn:
                Button.MouseMove(true);
                break;
            case UpIn:
                Button.MouseUp(TMouseButton::mbLeft, true);
                break;
            case UpOut:
                Button.MouseUp(TMouseButton::mbLeft, false);
                break;
            case UpRightIn:
                Button.MouseUp(TMouseButton::mbRight, true);
                break;
            case Cancel:
                Button.MouseCancel();
                break;
            case Accessible:
                Button.AccessibleClick();
                break;
            }
        }
        EXPECT_EQ(Clicks, Case.Clicks);
        std::vector<String> Faces;
        for (const String& Line : WidgetSet.Since(Mark))
            Faces.push_back(Line.substr(0, Line.find(u' ')));
        EXPECT_EQ(Faces, Case.Faces);
        EXPECT_FALSE(Button.Pressed());
        EXPECT_FALSE(Button.Down());
    }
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
        TEdit Edit;
        Edit.Name = u"Edit9";
        Edit.SetPeer(std::make_unique<TRecordingWidgetSet::TEditPeer>(WidgetSet, Edit.Name, u"275"));
        for (std::size_t I = 0; I < Case.Entries.size(); ++I) {
            const std::size_t Mark = WidgetSet.Log.size();
            Edit.Enter(Case.Entries[I]);
            EXPECT_EQ(WidgetSet.Since(Mark),
                      Case.Selects[I] ? std::vector<String>{u"select Edit9"} : std::vector<String>{});
        }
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

// A back-end without a peer for a kind stops the form from being made, with the control named.
TEST(SeamFailure, RefusesAMissingPeer)
{
    TRecordingWidgetSet WidgetSet;
    WidgetSet.NoPeers = true;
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

} // namespace
