// SPDX-License-Identifier: MIT
// The whole Calculate action on a form without a window: three texts in, the result line or the
// exact message out.
#include "Reference.h"
#include "Unit1.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>

namespace {

// Compares the form's click handler with a separate calculation of the same result. The form is
// built once, then each fuzzer input is cut into three texts, which go into the edits and, as
// UTF-8, into ReferenceAction. The label or the caught message must match its prediction exactly;
// any mismatch prints both texts and aborts, which the fuzzer records as a crash. The form
// outlives each run, so every run rewrites the edits and the label before clicking.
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
    // The first text that does not convert decides the message, so with two bad texts the order
    // matters: a bad Cry is reported before a bad Amount.
    for (int I = 0; I < 3; ++I) {
        const std::optional<std::int32_t> Value = ReferenceStrToInt(*Texts[I]);
        if (!Value)
            return {true, ReferenceConvertMessage(*Texts[I])};
        Values[I] = *Value;
    }
    // The operands are already 64-bit, so the sum, at most 16 x 2^31 in magnitude, cannot
    // overflow.
    const std::int64_t Batch = Values[0] + 15 * Values[1];
    if (Batch <= 0)
        return {true,
                "The cost of one batch (1 Cry + 15 S.Ore) must be above 0, not " + std::to_string(Batch)};
    // Batch is at least 1 here, so the division is defined; a negative amount counts as no
    // batches.
    const std::int64_t Count = Values[2] >= 0 ? Values[2] / Batch : 0;
    return {false, std::to_string(Count) + " Cry, " + std::to_string(15 * Count) + " S.Ore"};
}

String Decode(const std::string& Bytes, bool AsLatin1)
{
    const auto* Data = reinterpret_cast<const std::uint8_t*>(Bytes.data());
    return AsLatin1 ? FromLatin1(Data, Bytes.size()) : FromUtf16(Data, Bytes.size());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    // Runs once, before the first input, and must leave Form1 pointing at a form, since each run
    // dereferences it.
    Application->Initialize();
    Application->CreateForm(Form1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* Data, std::size_t Size)
{
    FuzzedDataProvider Provider(Data, Size);
    const bool AsLatin1 = Provider.ConsumeBool();
    const String Amount = Decode(Provider.ConsumeRandomLengthString(64), AsLatin1);
    const String Cry = Decode(Provider.ConsumeRandomLengthString(64), AsLatin1);
    // Takes whatever is left, so unlike the first two texts this one is not capped at 64 bytes.
    const String Ore = Decode(Provider.ConsumeRemainingBytesAsString(), AsLatin1);

    Form1->Edit1->SetText(Amount);
    Form1->Edit2->SetText(Cry);
    Form1->Edit3->SetText(Ore);
    // A result line starts with a digit, so this marker can't be mistaken for one: it shows
    // whether the click wrote the label.
    const String Before = u"unchanged";
    Form1->Label1->SetText(Before);

    const Outcome Expected = ReferenceAction(Utf8(Amount), Utf8(Cry), Utf8(Ore));
    try {
        Form1->SpeedButton1Click(Form1->SpeedButton1);
        // Fail aborts rather than throws, so a mismatch found here never lands in the catch below.
        if (Expected.Raises)
            Fail("no exception", Utf8(Form1->Label1->Text()), Expected.Text);
        if (Utf8(Form1->Label1->Text()) != Expected.Text)
            Fail("wrong line", Utf8(Form1->Label1->Text()), Expected.Text);
    } catch (const Exception& E) {
        if (!Expected.Raises)
            Fail("unexpected exception", Utf8(E.Message()), Expected.Text);
        if (Utf8(E.Message()) != Expected.Text)
            Fail("wrong message", Utf8(E.Message()), Expected.Text);
        // A refused calculation must leave the previous label text in place.
        if (Form1->Label1->Text() != Before)
            Fail("label changed on failure", Utf8(Form1->Label1->Text()), Utf8(Before));
    }
    return 0;
}
