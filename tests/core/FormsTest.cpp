// SPDX-License-Identifier: MIT
// The form, loaded from its description without any window: binding by name, the
// Calculate action through the button, and the words of the error box.
#include "Unit1.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

class FormsTest : public testing::Test
{
protected:
    struct Failure
    {
        TObject* Sender;
        String Message;
        bool Converting;
    };
    std::vector<Failure> Failures;

    void SetUp() override
    {
        Application->OnException = [this](TObject* Sender, const Exception& E) {
            Failures.push_back({Sender, E.Message(), dynamic_cast<const EConvertError*>(&E) != nullptr});
        };
        Application->CreateForm(Form1);
    }

    void TearDown() override
    {
        Application->DestroyComponents();
        Application->OnException = nullptr;
    }
};

TEST_F(FormsTest, LoadsTheDescription)
{
    EXPECT_EQ(Form1->ClassName, u"TForm1");
    EXPECT_EQ(Form1->Name, u"Form1");
    EXPECT_EQ(Form1->Caption, u"Брывен");
    EXPECT_EQ(Form1->Left, 257);
    EXPECT_EQ(Form1->Top, 202);
    EXPECT_EQ(Form1->ClientWidth, 135);
    EXPECT_EQ(Form1->ClientHeight, 100);
    EXPECT_EQ(Form1->BorderStyle, TBorderStyle::bsDialog);
    EXPECT_EQ(Form1->Color, TColor::clBtnFace);
    EXPECT_EQ(Form1->FontName, u"MS Sans Serif");
    EXPECT_EQ(Form1->FontHeight, -11);
    EXPECT_EQ(Form1, Application->MainForm());

    const struct
    {
        TControl* Control;
        const char16_t* Name;
        int Left, Top, Width, Height;
        const char16_t* Text;
        const char16_t* AccessibleName;
    } Controls[] = {
        {Form1->Label1, u"Label1", 8, 56, 121, 13, u"Result", u""},
        {Form1->SpeedButton1, u"SpeedButton1", 8, 34, 121, 17, u"Calculate", u""},
        {Form1->Edit1, u"Edit1", 8, 8, 121, 21, u"0", u"Amount"},
        {Form1->Edit2, u"Edit2", 8, 72, 57, 21, u"2820", u"Cost of one Cry"},
        {Form1->Edit3, u"Edit3", 72, 72, 57, 21, u"275", u"Cost of one S.Ore"},
    };
    ASSERT_EQ(Form1->Controls().size(), std::size(Controls));
    for (std::size_t I = 0; I < std::size(Controls); ++I) {
        const auto& C = Controls[I];
        SCOPED_TRACE(Utf8(C.Name));
        ASSERT_NE(C.Control, nullptr);
        EXPECT_EQ(Form1->Controls()[I].get(), C.Control); // in the description's order
        EXPECT_EQ(C.Control->Name, C.Name);
        EXPECT_EQ(C.Control->Left, C.Left);
        EXPECT_EQ(C.Control->Top, C.Top);
        EXPECT_EQ(C.Control->Width, C.Width);
        EXPECT_EQ(C.Control->Height, C.Height);
        EXPECT_EQ(C.Control->text(), C.Text);
        EXPECT_EQ(C.Control->AccessibleName, C.AccessibleName);
    }
    EXPECT_EQ(Form1->Label1->Alignment, TAlignment::taCenter);
    EXPECT_EQ(Form1->TabOrder(), (std::vector<TControl*>{Form1->Edit1, Form1->Edit2, Form1->Edit3}));
}

TEST_F(FormsTest, ClickRunsTheActionAndHandsFailuresOn)
{
    Form1->SpeedButton1->Click();
    EXPECT_EQ(Form1->Label1->text(), u"0 Cry, 0 S.Ore");

    Form1->Edit1->setText(u"100");
    Form1->Edit2->setText(u"2");
    Form1->Edit3->setText(u"1");
    Form1->SpeedButton1->Click();
    EXPECT_EQ(Form1->Label1->text(), u"5 Cry, 75 S.Ore");
    EXPECT_TRUE(Failures.empty());

    Form1->Edit1->setText(u"bad1");
    Form1->Edit3->setText(u"bad3");
    Form1->SpeedButton1->Click();
    ASSERT_EQ(Failures.size(), 1u);
    EXPECT_EQ(Failures[0].Sender, Form1->SpeedButton1);
    EXPECT_EQ(Failures[0].Message, u"'bad3' is not a valid integer value");
    EXPECT_TRUE(Failures[0].Converting);
    EXPECT_EQ(Form1->Label1->text(), u"5 Cry, 75 S.Ore");

    Form1->Edit1->setText(u"1");
    Form1->Edit2->setText(u"0");
    Form1->Edit3->setText(u"0");
    Form1->SpeedButton1->Click();
    ASSERT_EQ(Failures.size(), 2u);
    EXPECT_EQ(Failures[1].Message, u"The cost of one batch (1 Cry + 15 S.Ore) must be above 0, not 0");
    EXPECT_FALSE(Failures[1].Converting);
    EXPECT_EQ(Form1->Label1->text(), u"5 Cry, 75 S.Ore");
}

// A form class whose description names what it does not publish.
class TSmallForm : public TForm
{
public:
    TSpeedButton* SpeedButton1 = nullptr;
    void SpeedButton1Click(TObject*) {}
};

std::optional<String> LoadError(std::u16string_view Class, std::u16string_view Name,
                                std::u16string_view OnClick, std::u16string_view TabStop = {})
{
    static constexpr TPublishedField Fields[] = {PublishedField<&TSmallForm::SpeedButton1>(u"SpeedButton1")};
    static constexpr TPublishedMethod Methods[] = {
        PublishedMethod<&TSmallForm::SpeedButton1Click>(u"SpeedButton1Click")};
    const TControlClass Classes[] = {Class == u"TEdit" ? TControlClass::TEdit : TControlClass::TSpeedButton};
    const TControlDescription Controls[] = {
        {Classes[0], Name, 0, 0, 10, 10, u"", u"", TAlignment::taLeftJustify, OnClick}};
    const std::u16string_view Stops[] = {TabStop};
    const TFormDescription Description = {u"TSmallForm",
                                          u"SmallForm",
                                          u"",
                                          0,
                                          0,
                                          10,
                                          10,
                                          TBorderStyle::bsDialog,
                                          TColor::clBtnFace,
                                          u"",
                                          0,
                                          Controls,
                                          TabStop.empty() ? std::span<const std::u16string_view>()
                                                          : std::span<const std::u16string_view>(Stops)};
    try {
        TSmallForm Form;
        Form.Load(Description, {Fields, Methods});
        return std::nullopt;
    } catch (const EComponentError& E) {
        return E.Message();
    }
}

TEST(FormLoad, NamesWhatTheClassDoesNotPublish)
{
    EXPECT_EQ(LoadError(u"TSpeedButton", u"SpeedButton1", u"SpeedButton1Click"), std::nullopt);
    EXPECT_EQ(LoadError(u"TSpeedButton", u"SpeedButton1", u"SpeedButton1Clik"),
              u"SmallForm: no published handler SpeedButton1Clik for the OnClick of SpeedButton1");
    EXPECT_EQ(LoadError(u"TSpeedButton", u"SpeedButton2", u""),
              u"SmallForm: no published field SpeedButton2 for the control of that name");
    EXPECT_EQ(LoadError(u"TEdit", u"SpeedButton1", u""),
              u"SmallForm: the published field SpeedButton1 is of another class than the control");
    EXPECT_EQ(LoadError(u"TSpeedButton", u"SpeedButton1", u"", u"Edit9"),
              u"SmallForm: the tab order names Edit9, which is no control");
}

TEST(ErrorBox, ShortensOnlyLongInsertedTexts)
{
    const String Whole = String(199, u'9') + u'x';
    const String Pairs = String(100, u'a') + u"😀" + String(99, u'b') + u"😀";
    const struct
    {
        String Typed;
        String Shown;
    } Cases[] = {
        {u"", u""},
        {Whole, Whole},
        {String(100, u'1') + u'2' + String(100, u'3'), String(100, u'1') + u" … " + String(100, u'3')},
        {u'<' + String(999998, u'5') + u'>', u'<' + String(99, u'5') + u" … " + String(99, u'5') + u'>'},
        {Pairs, String(100, u'a') + u" … " + String(98, u'b') + u"😀"}, // no surrogate pair split
    };
    for (const auto& Case : Cases) {
        SCOPED_TRACE(Case.Typed.size());
        EXPECT_EQ(Shortened(Case.Typed), Case.Shown);
        const EConvertError E(u"'%s' is not a valid integer value", {Case.Typed});
        EXPECT_EQ(ErrorBoxText(E), u'\'' + Case.Shown + u"' is not a valid integer value.");
        EXPECT_EQ(E.Message(),
                  u'\'' + Case.Typed + u"' is not a valid integer value"); // whole in the exception
    }
    // The fixed words are never shortened, only what was put into them.
    const String Long(300, u'w');
    EXPECT_EQ(ErrorBoxText(Exception(Long)), Long + u'.');
}

} // namespace
