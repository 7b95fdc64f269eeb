// Image lists. Each image keeps its pixels with the mask folded into alpha (0 = hidden), so
// drawing is one alpha blit; styles, the disabled look and the background colour are applied
// to a copy of the image just before it is drawn.
#include "platform/graphics/ImgList.h"

#include <algorithm>

#include "platform/classes/Streams.h"
#include "platform/graphics/DeviceContext.h"

namespace vesk {

VESK_IMPLEMENT_CLASS(TCustomImageList);
VESK_IMPLEMENT_CLASS(TImageList);

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomImageList::TCustomImageList(TComponent* AOwner, Integer AWidth, Integer AHeight)
    : TComponent(AOwner), FWidth(std::max(1, AWidth)), FHeight(std::max(1, AHeight)) {}

TCustomImageList::~TCustomImageList() = default;

// Copies the images together with the size they were cut to, and reports one change for the whole
// set. OnChange and the update count are not copied. A null source empties the list but leaves its
// size and colours alone.
void TCustomImageList::Assign(TPersistent* Source) {
    if (auto* l = dynamic_cast<TCustomImageList*>(Source)) {
        if (l == this) return;
        FWidth = l->FWidth;
        FHeight = l->FHeight;
        FImages = l->FImages;
        FBkColor = l->FBkColor;
        FBlendColor = l->FBlendColor;
        FDrawingStyle = l->FDrawingStyle;
        FImageType = l->FImageType;
        FMasked = l->FMasked;
        Change();
        return;
    }
    if (!Source) {
        Clear();
        return;
    }
    inherited::Assign(Source);
}

// Inside BeginUpdate the call is only remembered in FChanged, so many edits end in one OnChange
// when the count returns to zero.
void TCustomImageList::Change() {
    if (FUpdateCount > 0) {
        FChanged = true;
        return;
    }
    FChanged = false;
    if (OnChange) OnChange(this);
}

// Only the outermost call notifies, and only if something changed. An extra call with the count
// already at zero does nothing.
void TCustomImageList::EndUpdate() {
    if (FUpdateCount > 0 && --FUpdateCount == 0 && FChanged) Change();
}

void TCustomImageList::SetWidth(Integer v) {
    // At least 1, because Add and AddMasked divide by the width.
    v = std::max(1, v);
    if (v == FWidth) return;
    FWidth = v;
    // Stored images must be exactly FWidth by FHeight, so those cut to the old size cannot stay.
    FImages.clear();
    Change();
}

void TCustomImageList::SetHeight(Integer v) {
    v = std::max(1, v);
    if (v == FHeight) return;
    FHeight = v;
    FImages.clear();
    Change();
}

void TCustomImageList::SetBkColor(TColor v) {
    if (v == FBkColor) return;
    FBkColor = v;
    Change();
}

void TCustomImageList::SetDrawingStyle(TDrawingStyle v) {
    if (v == FDrawingStyle) return;
    FDrawingStyle = v;
    Change();
}

void TCustomImageList::SetImageType(TImageType v) {
    if (v == FImageType) return;
    FImageType = v;
    Change();
}

// Only affects drawing: stored alpha stays as it is, so masking can be switched back on without
// loading the images again.
void TCustomImageList::SetMasked(bool v) {
    if (v == FMasked) return;
    FMasked = v;
    Change();
}

TCustomImageList::TImage TCustomImageList::Cut(const TRasterImage& strip, Integer col, const TRasterImage* mask,
                                               bool useColor, TPixel maskPixel) const {
    TImage img;
    // Starts fully hidden, so the part of an image that lies beyond the strip's right or bottom
    // edge stays transparent.
    img.Pixels.SetSize(FWidth, FHeight, 0x00000000);
    const Integer x0 = col * FWidth;
    for (Integer y = 0; y < FHeight && y < strip.Height(); ++y)
        for (Integer x = 0; x < FWidth && x0 + x < strip.Width(); ++x) {
            // The strip's own alpha is ignored; only the mask or the key colour can hide a pixel.
            TPixel p = strip.At(x0 + x, y) | 0xFF000000u;
            bool hidden = useColor && (p & 0xFFFFFF) == (maskPixel & 0xFFFFFF);
            if (mask && mask->Inside(x0 + x, y)) {
                const TPixel m = mask->At(x0 + x, y);
                // The weights add up to 100, so lum runs from 0 to 25500 and the limit is half of
                // that. A mask grey of 128 gives 12800 and hides the pixel; 127 gives 12700 and
                // shows it.
                const int lum = int((m >> 16) & 0xFF) * 30 + int((m >> 8) & 0xFF) * 59 + int(m & 0xFF) * 11;
                hidden = hidden || lum >= 12750;  // white in the mask hides the pixel
            }
            // Hiding clears only alpha. The colour survives for GetBitmap and for drawing with
            // FMasked off.
            img.Pixels.Set(x, y, hidden ? (p & 0x00FFFFFF) : p);
        }
    return img;
}

Integer TCustomImageList::Add(TBitmap* image, TBitmap* mask) {
    if (!image || image->GetEmpty()) return -1;
    // A remainder is dropped: a strip 50 wide with 16-wide images gives 3, and the last 2 columns
    // are lost. A strip 10 wide still gives one image, padded with hidden pixels.
    const Integer n = std::max(1, image->GetWidth() / FWidth);
    const Integer first = GetCount();
    for (Integer i = 0; i < n; ++i)
        FImages.push_back(Cut(image->GetImage(), i, mask && !mask->GetEmpty() ? &mask->GetImage() : nullptr, false, 0));
    Change();
    return first;
}

Integer TCustomImageList::AddMasked(TBitmap* image, TColor maskColor) {
    if (!image || image->GetEmpty()) return -1;
    const TRasterImage& strip = image->GetImage();
    // The key is read once from the whole strip, so every image cut from it shares the same
    // transparent colour.
    const TPixel key = maskColor == clDefault ? strip.At(0, strip.Height() - 1) : ToPixel(ColorToRGB(maskColor));
    const Integer n = std::max(1, image->GetWidth() / FWidth);
    const Integer first = GetCount();
    for (Integer i = 0; i < n; ++i) FImages.push_back(Cut(strip, i, nullptr, true, key));
    Change();
    return first;
}

// A bad index throws, while a missing or empty bitmap leaves the old image in place. Only the
// first image of a wider strip is used.
void TCustomImageList::Replace(Integer index, TBitmap* image, TBitmap* mask) {
    if (index < 0 || index >= GetCount()) throw EInvalidOperation("Invalid image list index");
    if (!image || image->GetEmpty()) return;
    FImages[static_cast<size_t>(index)] =
        Cut(image->GetImage(), 0, mask && !mask->GetEmpty() ? &mask->GetImage() : nullptr, false, 0);
    Change();
}

void TCustomImageList::Delete(Integer index) {
    if (index < 0 || index >= GetCount()) throw EInvalidOperation("Invalid image list index");
    FImages.erase(FImages.begin() + index);
    Change();
}

void TCustomImageList::Clear() {
    if (FImages.empty()) return;
    FImages.clear();
    Change();
}

void TCustomImageList::Draw(TCanvas* canvas, Integer x, Integer y, Integer index, bool enabled) {
    Draw(canvas, x, y, index, FDrawingStyle, FImageType, enabled);
}

namespace {

// Blends each colour channel and keeps p's alpha. Adding 50 rounds to nearest: 201 mixed with 100
// at 25 percent is 17625 / 100 = 176.
TPixel Mix(TPixel p, TColorRef c, int percent) {
    const TPixel q = ToPixel(c);
    auto ch = [&](int shift) {
        const uint32_t a = (p >> shift) & 0xFF, b = (q >> shift) & 0xFF;
        return ((a * uint32_t(100 - percent) + b * uint32_t(percent) + 50) / 100) << shift;
    };
    return (p & 0xFF000000u) | ch(16) | ch(8) | ch(0);
}

}  // namespace

void TCustomImageList::Draw(TCanvas* canvas, Integer x, Integer y, Integer index, TDrawingStyle style, TImageType type,
                            bool enabled) {
    if (!canvas || index < 0 || index >= GetCount()) return;
    TDeviceContext& dc = *canvas->GetHandle();
    // A copy, since the steps below rewrite pixels in place and the stored image must survive for
    // the next draw.
    TRasterImage img = FImages[static_cast<size_t>(index)].Pixels;
    const TRect dest = Bounds(x, y, FWidth, FHeight);
    const Integer n = img.Width() * img.Height();
    TPixel* px = img.Bits();

    // The mask view is black where the image shows and white where it is hidden. It returns before
    // the background, style and disabled look are applied.
    if (type == itMask) {
        for (Integer i = 0; i < n; ++i) px[i] = (px[i] >> 24) ? 0xFF000000u : 0xFFFFFFFFu;
        raster::DrawImage(dc, dest, img, img.BoundsRect(), nullptr, false);
        return;
    }
    // Must come before the disabled branch, which tests alpha, so that unmasked pixels count there
    // too.
    if (!FMasked)
        for (Integer i = 0; i < n; ++i) px[i] |= 0xFF000000u;
    if (FBkColor != clNone && style != dsTransparent) raster::FillSolid(dc, dest, ColorToRGB(FBkColor));

    if (!enabled) {
        // Embossed: the dark shape in the highlight colour one pixel down-right, then in the
        // shadow colour on top; light pixels drop out.
        TRasterImage shape(img.Width(), img.Height(), 0);
        TRasterImage shadow = shape;
        const TPixel hi = ToPixel(ColorToRGB(clBtnHighlight)), sh = ToPixel(ColorToRGB(clBtnShadow));
        for (Integer yy = 0; yy < img.Height(); ++yy)
            for (Integer xx = 0; xx < img.Width(); ++xx) {
                const TPixel p = img.At(xx, yy);
                if ((p >> 24) < 128) continue;
                const int lum = int((p >> 16) & 0xFF) * 30 + int((p >> 8) & 0xFF) * 59 + int(p & 0xFF) * 11;
                // A grey of 192 gives 19200 and drops out; 191 gives 19100 and is kept.
                if (lum >= 19200) continue;
                shape.Set(xx, yy, hi);
                shadow.Set(xx, yy, sh);
            }
        TRect shifted = dest;
        shifted.Offset(1, 1);
        raster::DrawImage(dc, shifted, shape, shape.BoundsRect(), nullptr, true);
        raster::DrawImage(dc, dest, shadow, shadow.BoundsRect(), nullptr, true);
        return;
    }

    if (style == dsFocus || style == dsSelected) {
        const int percent = style == dsFocus ? 25 : 50;
        if (FBlendColor == clNone) {
            for (Integer i = 0; i < n; ++i) {
                // Fades the image instead of tinting it: an alpha of 255 becomes 191 for dsFocus
                // and 127 for dsSelected.
                const uint32_t a = px[i] >> 24;
                px[i] = (px[i] & 0xFFFFFF) | ((a * uint32_t(100 - percent) / 100) << 24);
            }
        } else {
            const TColorRef c = ColorToRGB(FBlendColor == clDefault ? clHighlight : FBlendColor);
            for (Integer i = 0; i < n; ++i)
                if (px[i] >> 24) px[i] = Mix(px[i], c, percent);
        }
    }
    raster::DrawImage(dc, dest, img, img.BoundsRect(), nullptr, true);
}

void TCustomImageList::GetBitmap(Integer index, TBitmap* bitmap) {
    if (!bitmap || index < 0 || index >= GetCount()) return;
    TRasterImage img = FImages[static_cast<size_t>(index)].Pixels;
    TPixel* px = img.Bits();
    // Makes every pixel opaque, which brings back the colours of hidden ones.
    for (Integer i = 0, n = img.Width() * img.Height(); i < n; ++i) px[i] |= 0xFF000000u;
    bitmap->SetImage(std::move(img));
}

bool LoadImageStrip(TCustomImageList* List, const unsigned char* Data, size_t Size, TColor MaskColor, TBitmap* Work) {
    // Cleared first, so each failure below leaves the list empty. List must not be null.
    List->Clear();
    if (!Data || Size == 0) return false;
    TBitmap own;
    TBitmap* bitmap = Work ? Work : &own;
    TMemoryStream stream;
    stream.WriteBuffer(Data, static_cast<int64_t>(Size));
    // Writing left the position at the end, and loading reads from the current position.
    stream.SetPosition(0);
    try {
        bitmap->LoadFromStream(&stream);
    } catch (const Exception&) {
        return false;
    }
    if (bitmap->GetHeight() <= 0) return false;
    // The size must be set before adding, since a size change clears the list and AddMasked
    // divides by the width. A 64 by 16 strip becomes four 16 by 16 images.
    List->SetWidth(bitmap->GetHeight());
    List->SetHeight(bitmap->GetHeight());
    List->AddMasked(bitmap, MaskColor);
    return true;
}

}  // namespace vesk
