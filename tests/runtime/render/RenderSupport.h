// Helpers of the drawing suites: a grid's back buffer as a bitmap, and small test pictures.
#pragma once

#include "platform/Platform.h"
#include "runtime/VeskDBGrids.h"
#include "tests/support/PixelProbe.h"

namespace vesk::test {

// Paints the grid now and copies its back buffer.
inline void Snapshot(TCustomControl* Control, TBitmap& Into) {
    Control->Invalidate();
    Control->Update();
    Into.SetImage(*GetBackBuffer(Control->GetHandle()));
}

// A W × H picture: left half red, right half blue, with a yellow top-left pixel.
inline void TestPicture(TBitmap& Bmp, int W, int H) {
    Paint(Bmp, W, H, clRed);
    Bmp.GetCanvas()->GetBrush()->SetColor(clBlue);
    Bmp.GetCanvas()->FillRect(TRect(W / 2, 0, W, H));
    Bmp.GetCanvas()->SetPixel(0, 0, clYellow);
}

}  // namespace vesk::test
