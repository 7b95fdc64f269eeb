// Lends a grid's canvas a device context for measuring text while the grid has no window yet.
#pragma once

#include <memory>

#include "platform/graphics/GdiUtils.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/RasterImage.h"

namespace vesk {

class TMeasureDC {
public:
    TMeasureDC(TCanvas* Canvas, bool Needed) {
        if (!Needed) return;
        FCanvas = Canvas;
        FImage = std::make_unique<TRasterImage>(1, 1);
        FDC = CreateImageDC(FImage.get());
        FCanvas->SetHandle(FDC);
    }
    ~TMeasureDC() {
        if (!FCanvas) return;
        FCanvas->SetHandle(nullptr);
        DeleteDC(FDC);
    }
    TMeasureDC(const TMeasureDC&) = delete;
    TMeasureDC& operator=(const TMeasureDC&) = delete;

private:
    TCanvas* FCanvas = nullptr;
    std::unique_ptr<TRasterImage> FImage;
    HDC FDC = nullptr;
};

}  // namespace vesk
