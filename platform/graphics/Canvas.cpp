// TCanvas: the canvas keeps its font, pen and brush and selects them into its device context
// only when a drawing call needs them (RequiredState), so changing them is cheap.
//   drawing call → RequiredState(what it uses) → CreateHandle when there is no context
//                → select font / pen / brush that changed → raster primitive (DeviceContext.cpp)
#include <algorithm>

#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/GraphicsBackend.h"

namespace vesk {

// Caches drawing tools and applies them to a device context on demand. A bit in FState means that
// the context already reflects that tool; the tools' OnChange handlers clear their bit, and
// RequiredState applies what a call asks for and finds missing. Drawing calls announce themselves
// with Changing, bring the state up to date, hand logical coordinates to a raster primitive and
// finish with Changed, while measuring and reading calls skip both notifications. The context is
// either created over an image and owned here, set from outside, or obtained through CreateHandle.
VESK_IMPLEMENT_CLASS(TCanvas);

namespace {
constexpr Integer kHandle = 1 << 0, kFont = 1 << 1, kPen = 1 << 2, kBrush = 1 << 3;
constexpr Integer kAll = kHandle | kFont | kPen | kBrush;
}  // namespace

TCanvas::TCanvas() { Init(); }

TCanvas::TCanvas(TRasterImage* image) {
    Init();
    FOwnDC = CreateImageDC(image);
    FHandle = FOwnDC;
    // Just the handle bit is set, so font, pen and brush are applied by the first call that needs
    // them.
    FState = kHandle;
}

void TCanvas::Init() {
    FFont = std::make_unique<TFont>();
    FBrush = std::make_unique<TBrush>();
    FPen = std::make_unique<TPen>();
    FFont->OnChange = [this](TObject* s) { FontChanged(s); };
    FBrush->OnChange = [this](TObject* s) { BrushChanged(s); };
    FPen->OnChange = [this](TObject* s) { PenChanged(s); };
}

TCanvas::~TCanvas() {
    // A handle that came in through SetHandle is not FOwnDC and is left to its owner.
    if (FOwnDC) DeleteDC(FOwnDC);
}

void TCanvas::FontChanged(TObject*) { FState &= ~kFont; }
void TCanvas::PenChanged(TObject*) { FState &= ~kPen; }
void TCanvas::BrushChanged(TObject*) { FState &= ~kBrush; }

void TCanvas::Changing() {
    if (OnChanging) OnChanging(this);
}
void TCanvas::Changed() {
    if (OnChange) OnChange(this);
}

// Forgets that the tools were applied but keeps the handle. Needed after the context's state was
// changed behind the canvas, for example by RestoreDC, because the cached bits would then be
// wrong.
void TCanvas::Refresh() { FState &= kHandle; }

// Applies the font, pen and brush first, so code drawing directly on the context finds the
// canvas's settings there. A tool changed afterwards reaches the context at the next RequiredState
// that asks for it.
HDC TCanvas::GetHandle() {
    Changing();
    RequiredState(kAll);
    return FHandle;
}

void TCanvas::SetHandle(HDC value) {
    if (FHandle == value) return;
    // Leaving the owned context deletes it, so a canvas built on an image stops drawing there once
    // another handle is set.
    if (FHandle == FOwnDC && FOwnDC) {
        DeleteDC(FOwnDC);
        FOwnDC = nullptr;
    }
    FHandle = value;
    // The new context knows nothing of this canvas's tools; with null, the next RequiredState
    // calls CreateHandle.
    FState = value ? kHandle : 0;
}

void TCanvas::RequiredState(Integer states) {
    // With FState holding handle and font (3) and a request for handle and brush (9), need is 8:
    // the brush alone is applied.
    Integer need = states & ~FState;
    if (!need) return;
    // The handle comes first because the steps below write into FHandle. A failure throws before a
    // state bit is set.
    if (need & kHandle) {
        CreateHandle();
        if (!FHandle) throw EInvalidOperation("Canvas does not allow drawing");
        FState |= kHandle;
    }
    if (need & kFont) {
        SelectFont(FHandle, FFont->GetHandle());
        SetTextColor(FHandle, ColorToRGB(FFont->GetColor()));
    }
    if (need & kPen) {
        TDCState& s = FHandle->S;
        s.PenColor = ColorToRGB(FPen->GetColor());
        s.PenStyle = FPen->GetStyle();
        s.PenWidth = FPen->GetWidth();
        s.PenMode = FPen->GetMode();
    }
    if (need & kBrush) {
        TDCState& s = FHandle->S;
        const TColorRef c = ColorToRGB(FBrush->GetColor());
        s.BrushColor = c;
        s.BrushStyle = FBrush->GetStyle();
        // A solid brush also becomes the opaque background behind text and in the gaps of dashed
        // lines. For other styles the background is transparent and its colour is the inverse:
        // brush 0x0000FF gives 0xFFFF00.
        if (s.BrushStyle == bsSolid) {
            s.BkColor = c;
            s.BkMode = OPAQUE;
        } else {
            s.BkColor = ~c & 0xFFFFFF;
            s.BkMode = TRANSPARENT;
        }
    }
    FState |= need;
}

// Right to left when the context's mapping mirrors the surface (a right-to-left control
// paints that way); a canvas that cannot get a context is left to right.
TCanvasOrientation TCanvas::GetCanvasOrientation() {
    if (!FHandle) {
        // Called directly because RequiredState would throw where this method has to fall back to
        // left to right.
        CreateHandle();
        if (!FHandle) return coLeftToRight;
        FState |= kHandle;
    }
    return FHandle->Mirrored() ? coRightToLeft : coLeftToRight;
}

TRect TCanvas::GetClipRect() {
    RequiredState(kHandle);
    TRect r;
    GetClipBox(FHandle, r);
    return r;
}

void TCanvas::FillRect(const TRect& r) {
    Changing();
    RequiredState(kHandle | kBrush);
    raster::FillBrush(*FHandle, r);
    Changed();
}

void TCanvas::FrameRect(const TRect& r) {
    Changing();
    RequiredState(kHandle | kBrush);
    // Qualified because the member of the same name hides the free function.
    vesk::FrameRect(FHandle, r, FBrush->GetColor());
    Changed();
}

void TCanvas::Rectangle(Integer x1, Integer y1, Integer x2, Integer y2) {
    Changing();
    RequiredState(kHandle | kBrush | kPen);
    raster::Rectangle(*FHandle, {x1, y1, x2, y2});
    Changed();
}

void TCanvas::Ellipse(Integer x1, Integer y1, Integer x2, Integer y2) {
    Changing();
    RequiredState(kHandle | kBrush | kPen);
    raster::Ellipse(*FHandle, {x1, y1, x2, y2});
    Changed();
}

// Stores a logical position without touching the context; LineTo starts from it.
void TCanvas::MoveTo(Integer x, Integer y) { FPenPos = {x, y}; }

void TCanvas::LineTo(Integer x, Integer y) {
    Changing();
    // The brush is needed too, since its colour and style decide whether and how the gaps of a
    // dashed pen are painted.
    RequiredState(kHandle | kPen | kBrush);
    // The dash pattern restarts with each LineTo. The end pixel is not drawn, so a following
    // LineTo draws that joint once.
    Integer pos = 0;
    raster::Line(*FHandle, FPenPos, {x, y}, pos);
    FPenPos = {x, y};
    Changed();
}

void TCanvas::Polyline(const std::vector<TPoint>& points) {
    if (points.empty()) return;
    Changing();
    RequiredState(kHandle | kPen | kBrush);
    // One pattern position runs through the segments, so dashes continue around corners. FPenPos
    // is neither used nor moved.
    Integer pos = 0;
    for (size_t i = 1; i < points.size(); ++i) raster::Line(*FHandle, points[i - 1], points[i], pos);
    Changed();
}

void TCanvas::Polygon(const std::vector<TPoint>& points) {
    Changing();
    RequiredState(kHandle | kPen | kBrush);
    raster::Polygon(*FHandle, points);
    Changed();
}

void TCanvas::DrawFocusRect(const TRect& r) {
    Changing();
    RequiredState(kHandle);
    // Inverts pixels, so a second call with the same rectangle removes the focus frame.
    raster::InvertFocus(*FHandle, r);
    Changed();
}

TColor TCanvas::GetPixel(Integer x, Integer y) {
    RequiredState(kHandle);
    const TPoint p = FHandle->Map(x, y);
    // Outside the image the answer is clNone. Clipping is not considered here, unlike in SetPixel.
    if (!FHandle->Image || !FHandle->Image->Inside(p.X, p.Y)) return clNone;
    return static_cast<TColor>(FromPixel(FHandle->Image->At(p.X, p.Y)));
}

void TCanvas::SetPixel(Integer x, Integer y, TColor c) {
    Changing();
    RequiredState(kHandle);
    const TPoint p = FHandle->Map(x, y);
    // The region is empty for a clipped pixel and also without an image, so Image can be used
    // below.
    if (FHandle->Visible(Bounds(p.X, p.Y, 1, 1)).IsEmpty()) return;
    FHandle->Image->Set(p.X, p.Y, ToPixel(ColorToRGB(c)));
    Changed();
}

void TCanvas::TextOut(Integer x, Integer y, const String& text) {
    Changing();
    RequiredState(kAll);
    raster::Text(*FHandle, x, y, FTextFlags, nullptr, text);
    // The pen position moves to the end of the text, so a next TextOut at FPenPos would continue
    // the line.
    FPenPos = {x + TextWidth(text), y};
    Changed();
}

void TCanvas::TextRect(const TRect& r, Integer x, Integer y, const String& text) {
    Changing();
    RequiredState(kAll);
    Integer options = ETO_CLIPPED | FTextFlags;
    // With a clear brush the rectangle's old pixels stay visible behind the text.
    if (FBrush->GetStyle() != bsClear) options |= ETO_OPAQUE;
    raster::Text(*FHandle, x, y, options, &r, text);
    Changed();
}

TSize TCanvas::TextExtent(const String& text) {
    RequiredState(kHandle | kFont);
    const HFONT f = FHandle->CurrentFont();
    // The height comes from the font's metrics, so an empty string still has a line's height.
    return {backend::TextWidth(f, text, (FTextFlags & ETO_RTLREADING) != 0), backend::FontMetrics(f).tmHeight};
}

Integer TCanvas::TextWidth(const String& text) { return TextExtent(text).cx; }
Integer TCanvas::TextHeight(const String& text) { return TextExtent(text).cy; }

void TCanvas::Draw(Integer x, Integer y, TGraphic* graphic) {
    if (!graphic || graphic->GetEmpty()) return;
    Changing();
    // Just the handle is ensured; the graphic asks for further state itself, as TBitmap::Draw does
    // through GetHandle.
    RequiredState(kHandle);
    graphic->Draw(this, Bounds(x, y, graphic->GetWidth(), graphic->GetHeight()));
    Changed();
}

void TCanvas::StretchDraw(const TRect& r, TGraphic* graphic) {
    if (!graphic || graphic->GetEmpty()) return;
    Changing();
    RequiredState(kHandle);
    graphic->Draw(this, r);
    Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source) {
    if (!canvas) return;
    Changing();
    RequiredState(kHandle | kBrush | kFont);
    // The source canvas must have a context as well, but it gets no change notification because it
    // is read, not drawn on.
    canvas->RequiredState(kHandle | kFont | kBrush);
    StretchBlt(FHandle, dest.Left, dest.Top, dest.Width(), dest.Height(), canvas->FHandle, source.Left, source.Top,
               source.Width(), source.Height(), FCopyMode);
    Changed();
}

void TCanvas::BrushCopy(const TRect& dest, TBitmap* bitmap, const TRect& source, TColor color) {
    if (!bitmap) return;
    Changing();
    RequiredState(kHandle | kBrush);
    // Pixels of the given colour show the brush, the rest is copied.
    TRasterImage piece(std::abs(source.Width()), std::abs(source.Height()));
    {
        // A temporary context gives the piece identity mapping and no clipping, and a reversed
        // source rectangle arrives in it already mirrored.
        TDeviceContext tmp(&piece);
        raster::Blit(tmp, {0, 0}, {piece.Width(), piece.Height()}, bitmap->GetImage(), source.TopLeft(),
                     source.BottomRight(), SRCCOPY, nullptr, false);
    }
    // The top byte is masked off on both sides, so alpha plays no part in the match.
    const TPixel key = ToPixel(ColorToRGB(color)) & 0xFFFFFF;
    const TPixel brush = ToPixel(ColorToRGB(FBrush->GetColor()));
    for (Integer y = 0; y < piece.Height(); ++y)
        for (Integer x = 0; x < piece.Width(); ++x)
            if ((piece.At(x, y) & 0xFFFFFF) == key) piece.Set(x, y, brush);
    raster::DrawImage(*FHandle, dest, piece, piece.BoundsRect(), nullptr, false);
    Changed();
}

void TCanvas::Lock() {
    FLock.lock();
    ++FLockCount;
}

void TCanvas::Unlock() {
    // An Unlock without a matching Lock or successful TryLock is ignored instead of releasing a
    // lock that is not held.
    if (FLockCount <= 0) return;
    --FLockCount;
    FLock.unlock();
}

// Does not wait; a true result must be paired with Unlock, as after Lock.
bool TCanvas::TryLock() {
    if (!FLock.try_lock()) return false;
    ++FLockCount;
    return true;
}

}  // namespace vesk
