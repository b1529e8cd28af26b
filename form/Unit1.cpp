// SPDX-License-Identifier: MIT
#include "Unit1.h"

TForm1* Form1 = nullptr;
std::int32_t CryCost = 0;
std::int32_t OreCost = 0;

namespace {

constexpr std::int64_t OrePerBatch = 15;

constexpr TPublishedField Fields[] = {
    PublishedField<&TForm1::Edit1>(u"Edit1"),
    PublishedField<&TForm1::Label1>(u"Label1"),
    PublishedField<&TForm1::SpeedButton1>(u"SpeedButton1"),
    PublishedField<&TForm1::Edit2>(u"Edit2"),
    PublishedField<&TForm1::Edit3>(u"Edit3"),
};
constexpr TPublishedMethod Methods[] = {
    PublishedMethod<&TForm1::SpeedButton1Click>(u"SpeedButton1Click"),
};

} // namespace

const TPublishedSection TForm1::Published = {Fields, Methods};

void TForm1::SpeedButton1Click(TObject* /*Sender*/)
{
    CryCost = StrToInt(Edit2->Text());
    OreCost = StrToInt(Edit3->Text());
    const std::int32_t Amount = StrToInt(Edit1->Text());
    Label1->SetText(ZelbrinCalc(Amount));
}

String TForm1::ZelbrinCalc(std::int32_t Amount)
{
    // Exact in 64 bits: 15 x OreCost + CryCost can leave the 32-bit range either way.
    const std::int64_t BatchCost = OrePerBatch * OreCost + CryCost;
    if (BatchCost <= 0)
        throw Exception(u"The cost of one batch (1 Cry + %s S.Ore) must be above 0, not %s",
                        {IntToStr(OrePerBatch), IntToStr(BatchCost)});

    // The quotient at once; taking one batch at a time would freeze the window for minutes.
    const std::int64_t Count = Amount < BatchCost ? 0 : Amount / BatchCost;
    return IntToStr(Count) + u" Cry, " + IntToStr(OrePerBatch * Count) + u" S.Ore";
}
