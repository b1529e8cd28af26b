// SPDX-License-Identifier: MIT
// The whole Calculate action on an unshown form: three texts in, the result line or the
// exact message out.
#include "Reference.h"
#include "Unit1.h"

#include <QApplication>

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(const char* What, const std::string& Got, const std::string& Expected)
{
    std::fprintf(stderr, "%s: got '%s', expected '%s'\n", What, Got.c_str(), Expected.c_str());
    std::abort();
}

// What the action must show, or the message it must raise, for the three texts.
struct Outcome
{
    bool Raises;
    std::string Text;
};

Outcome ReferenceAction(const std::string& Amount, const std::string& Cry, const std::string& Ore)
{
    std::int64_t Values[3];
    const std::string* Texts[3] = {&Cry, &Ore, &Amount}; // the order the action reads them
    for (int I = 0; I < 3; ++I) {
        const std::optional<std::int32_t> Value = ReferenceStrToInt(*Texts[I]);
        if (!Value)
            return {true, ReferenceConvertMessage(*Texts[I])};
        Values[I] = *Value;
    }
    const std::int64_t Batch = Values[0] + 15 * Values[1];
    if (Batch <= 0)
        return {true,
                "The cost of one batch (1 Cry + 15 S.Ore) must be above 0, not " + std::to_string(Batch)};
    const std::int64_t Count = Values[2] >= 0 ? Values[2] / Batch : 0;
    return {false, std::to_string(Count) + " Cry, " + std::to_string(15 * Count) + " S.Ore"};
}

QString Decode(const std::string& Bytes, bool AsLatin1)
{
    const auto Length = static_cast<qsizetype>(Bytes.size());
    return AsLatin1 ? QString::fromLatin1(Bytes.data(), Length) : QString::fromUtf8(Bytes.data(), Length);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int Argc = 1;
    static char Name[] = "CalculateFuzzer";
    static char* Argv[] = {Name, nullptr};
    static QApplication Platform(Argc, Argv);
    Application->Initialize();
    Application->CreateForm(Form1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    FuzzedDataProvider Provider(Data, Size);
    const bool AsLatin1 = Provider.ConsumeBool();
    const QString Amount = Decode(Provider.ConsumeRandomLengthString(64), AsLatin1);
    const QString Cry = Decode(Provider.ConsumeRandomLengthString(64), AsLatin1);
    const QString Ore = Decode(Provider.ConsumeRemainingBytesAsString(), AsLatin1);

    Form1->Edit1->setText(Amount);
    Form1->Edit2->setText(Cry);
    Form1->Edit3->setText(Ore);
    const QString Before = QStringLiteral("unchanged");
    Form1->Label1->setText(Before);

    const Outcome Expected = ReferenceAction(Amount.toStdString(), Cry.toStdString(), Ore.toStdString());
    try {
        Form1->SpeedButton1Click(Form1->SpeedButton1);
        if (Expected.Raises)
            Fail("no exception", Form1->Label1->text().toStdString(), Expected.Text);
        if (Form1->Label1->text().toStdString() != Expected.Text)
            Fail("wrong line", Form1->Label1->text().toStdString(), Expected.Text);
    } catch (const Exception& E) {
        if (!Expected.Raises)
            Fail("unexpected exception", E.Message().toStdString(), Expected.Text);
        if (E.Message().toStdString() != Expected.Text)
            Fail("wrong message", E.Message().toStdString(), Expected.Text);
        if (Form1->Label1->text() != Before)
            Fail("label changed on failure", Form1->Label1->text().toStdString(), Before.toStdString());
    }
    return 0;
}
