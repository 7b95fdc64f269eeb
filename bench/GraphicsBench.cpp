// Canvas operations at the sizes a grid paints: one cell's fill, its text, its edges.
#include <benchmark/benchmark.h>

#include "platform/Platform.h"
#include "platform/qt/QtApp.h"

using namespace vesk;

namespace {

// Times single canvas and region calls on their own, with no form and no event loop. Each drawing
// benchmark makes its own TSurface, an 800 by 600 bitmap with its canvas, prepares the state it
// needs before the timed loop and then repeats the drawing, usually on one cell of 64 by 18
// pixels. The last benchmark needs no surface and builds only regions. main creates the Qt
// application before the benchmarks run, since Qt needs one before it can work with fonts.
struct TSurface {
    TSurface() {
        Bmp.SetSize(800, 600);
        C = Bmp.GetCanvas();
    }
    TBitmap Bmp;
    TCanvas* C;
};

void BM_FillCell(benchmark::State& state) {
    TSurface s;
    s.C->GetBrush()->SetColor(clWindow);
    for (auto _ : state) s.C->FillRect({100, 100, 164, 118});
}
BENCHMARK(BM_FillCell);

void BM_TextRectCell(benchmark::State& state) {
    TSurface s;
    s.C->GetBrush()->SetColor(clWindow);
    for (auto _ : state) s.C->TextRect({100, 100, 164, 118}, 102, 102, "Customer 1234");
}
BENCHMARK(BM_TextRectCell);

void BM_DrawTextCentred(benchmark::State& state) {
    TSurface s;
    s.C->GetBrush()->SetStyle(bsClear);
    for (auto _ : state) {
        TRect r(100, 100, 164, 118);
        DrawText(s.C->GetHandle(), "Title", r, DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
    }
}
BENCHMARK(BM_DrawTextCentred);

// A cell switches its font back and forth, as columns with their own fonts do.
void BM_FontSwitchAndMeasure(benchmark::State& state) {
    TSurface s;
    TFont bold;
    bold.SetStyle({fsBold});
    TFont plain;
    int i = 0;
    for (auto _ : state) {
        // The first pass has i = 1 and assigns bold, the second has i = 2 and assigns plain, so
        // every measurement follows a real change of font.
        s.C->GetFont()->Assign((++i & 1) ? &bold : &plain);
        benchmark::DoNotOptimize(s.C->TextWidth("Customer 1234"));
    }
}
BENCHMARK(BM_FontSwitchAndMeasure);

void BM_DrawEdgeCell(benchmark::State& state) {
    TSurface s;
    for (auto _ : state) {
        TRect r(100, 100, 164, 118);
        DrawEdge(s.C->GetHandle(), r, BDR_RAISEDINNER, BF_RECT | BF_SOFT);
    }
}
BENCHMARK(BM_DrawEdgeCell);

void BM_ClippedFillThroughRegion(benchmark::State& state) {
    TSurface s;
    HDC dc = s.C->GetHandle();
    TRegion update;
    // The steps of 70 and 50 exceed the 60 by 40 size, so the ten rectangles never touch and the
    // clip stays in ten pieces. The last covers 630..690 by 450..490, still inside the bitmap.
    for (int k = 0; k < 10; ++k) update.Union(Bounds(k * 70, k * 50, 60, 40));
    SetSystemClipRegion(dc, &update);
    s.C->GetBrush()->SetColor(clWindow);
    for (auto _ : state) s.C->FillRect({0, 0, 800, 600});
}
BENCHMARK(BM_ClippedFillThroughRegion);

void BM_RegionInvalidateCells(benchmark::State& state) {
    for (auto _ : state) {
        TRegion r;
        // Each strip begins where the one before it ends, so the 30 rows together cover one area
        // of 800 by 540.
        for (int row = 0; row < 30; ++row) r.Union(Bounds(0, row * 18, 800, 18));
        benchmark::DoNotOptimize(r.GetRects().size());
    }
}
BENCHMARK(BM_RegionInvalidateCells);

}  // namespace

int main(int argc, char** argv) {
    EnsureQtApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
