// SPDX-License-Identifier: MIT
#include "Platform.h"
#include "Unit1.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

// ZelbrinCalc reads both costs from globals, so they are set before the timed loop. The count is
// then 2147483647 and the ore 32212254705, the longest numbers it can format.
void ZelbrinCalcWorstCase(benchmark::State& State)
{
    CryCost = 1; // batch cost 1: the largest count there is
    OreCost = 0;
    for (auto _ : State)
        benchmark::DoNotOptimize(TForm1::ZelbrinCalc(2147483647));
}
BENCHMARK(ZelbrinCalcWorstCase);

void ZelbrinCalcTypical(benchmark::State& State)
{
    // One batch costs 15 x 275 + 2820 = 6945, so 1000000 buys 143 batches.
    CryCost = 2820;
    OreCost = 275;
    for (auto _ : State)
        benchmark::DoNotOptimize(TForm1::ZelbrinCalc(1000000));
}
BENCHMARK(ZelbrinCalcTypical);

void StrToIntTypical(benchmark::State& State)
{
    // Built outside the loop, so that only the conversions are timed.
    const String Texts[] = {u"2820", u"  -34", u"$7FFFFFFF"};
    for (auto _ : State)
        for (const String& Text : Texts)
            benchmark::DoNotOptimize(StrToInt(Text));
    // The 3 is the number of Texts and has to change with it.
    State.SetItemsProcessed(State.iterations() * 3);
}
BENCHMARK(StrToIntTypical);

void StrToIntMillionDigitsRefused(benchmark::State& State)
{
    const String Text(1000000, u'7');
    for (auto _ : State) {
        // The throw, the catch and the reading of the message all count towards the time.
        try {
            StrToInt(Text);
        } catch (const EConvertError& E) {
            benchmark::DoNotOptimize(E.Message().size());
        }
    }
}
BENCHMARK(StrToIntMillionDigitsRefused);

void StrToIntMillionSpacesAccepted(benchmark::State& State)
{
    // The digit comes last, so the result depends on getting past all 999999 spaces.
    const String Text = String(999999, u' ') + u'1';
    for (auto _ : State)
        benchmark::DoNotOptimize(StrToInt(Text));
}
BENCHMARK(StrToIntMillionSpacesAccepted);

// From the call to the error box on the screen, for a pasted text of a million characters.
void ErrorBoxMillionCharacters(benchmark::State& State)
{
    const EConvertError Error(u"'%s' is not a valid integer value", {String(1000000, u'7')});
    for (auto _ : State) {
        // Queued before the box opens and run by the box's own event loop; without it the first
        // iteration would wait for a user.
        QTimer::singleShot(0, [] {
            if (QWidget* Box = QApplication::activeModalWidget())
                Box->close();
        });
        Application->ShowException(Error);
    }
}
BENCHMARK(ErrorBoxMillionCharacters)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char* argv[])
{
    // Qt reads this when its application object is made, so it has to be set first.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const TPlatform Platform(argv[0]);
    Application->Initialize();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
