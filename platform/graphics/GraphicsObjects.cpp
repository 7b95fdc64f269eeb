// TFont, TBrush and TPen: descriptions that raise OnChange; the font's handle is interned by
// the backend, so equal descriptions share one.
#include "platform/graphics/GraphicsBackend.h"

namespace vesk {

VESK_IMPLEMENT_CLASS(TGraphicsObject);
VESK_IMPLEMENT_CLASS(TFont);
VESK_IMPLEMENT_CLASS(TBrush);
VESK_IMPLEMENT_CLASS(TPen);

namespace {
// a * b / c rounded half away from zero
Integer MulDiv(Integer a, Integer b, Integer c) {
    // A zero divisor answers -1, so GetSize gives 1 when FPixelsPerInch is 0.
    if (c == 0) return -1;
    // The product is taken in 64 bits so that it cannot overflow before the division. Moving it
    // half of c away from zero makes the truncating division round to nearest: -11 * 72 / 96
    // becomes (-792 - 48) / 96 = -8.
    const int64_t p = int64_t(a) * b;
    const int64_t q = p >= 0 ? (p + c / 2) / c : (p - c / 2) / c;
    return static_cast<Integer>(q);
}
}  // namespace

void TGraphicsObject::Changed() {
    if (OnChange) OnChange(this);
}

// --- TFont -----------------------------------------------------------------------------------
TFont::TFont() = default;

void TFont::Assign(TPersistent* Source) {
    if (auto* f = dynamic_cast<TFont*>(Source)) {
        if (f == this) return;
        // Equals leaves out the pixels per inch, which changes what GetSize answers, so it is
        // compared on its own. When nothing differs, OnChange is not raised.
        if (Equals(*f) && FPixelsPerInch == f->FPixelsPerInch) return;
        FName = f->FName;
        FHeight = f->FHeight;
        FStyle = f->FStyle;
        FColor = f->FColor;
        FCharset = f->FCharset;
        FPitch = f->FPitch;
        FOrientation = f->FOrientation;
        FPixelsPerInch = f->FPixelsPerInch;
        // The handle can be taken over because all the fields that describe it were just copied.
        // It may still be 0; GetHandle then makes it on demand.
        FHandle = f->FHandle;
        Changed();
        return;
    }
    inherited::Assign(Source);
}

// The return leaves the setter itself, so the macro has to be its whole body. The handle is
// dropped before Changed, so a handler that asks for it gets one for the new description.
#define VESK_FONT_SETTER(Field, v)  \
    if (Field == v) return;         \
    Field = v;                      \
    FHandle = 0;                    \
    Changed()

void TFont::SetName(const String& v) { VESK_FONT_SETTER(FName, v); }
void TFont::SetHeight(Integer v) { VESK_FONT_SETTER(FHeight, v); }
void TFont::SetStyle(TFontStyles v) { VESK_FONT_SETTER(FStyle, v); }
void TFont::SetCharset(TFontCharset v) { VESK_FONT_SETTER(FCharset, v); }
void TFont::SetPitch(TFontPitch v) { VESK_FONT_SETTER(FPitch, v); }
void TFont::SetOrientation(Integer v) { VESK_FONT_SETTER(FOrientation, v); }
#undef VESK_FONT_SETTER

// Colour is not part of TFontDesc, so the cached handle stays valid here.
void TFont::SetColor(TColor v) {
    if (FColor == v) return;
    FColor = v;
    Changed();
}

// Size is in points and Height in pixels, with opposite signs: at 96 pixels per inch SetSize(8)
// stores -11 (10.67 rounded), and GetSize turns -11 back into 8. A positive Height reads as a
// negative size.
Integer TFont::GetSize() const { return -MulDiv(FHeight, 72, FPixelsPerInch); }
void TFont::SetSize(Integer points) { SetHeight(-MulDiv(points, FPixelsPerInch, 72)); }

HFONT TFont::GetHandle() const {
    // 0 means no handle has been made since the description last changed.
    if (!FHandle) {
        backend::TFontDesc d;
        d.Name = FName;
        d.Height = FHeight;
        d.Style = FStyle;
        d.Charset = FCharset;
        d.Pitch = FPitch;
        d.Orientation = FOrientation;
        FHandle = backend::FontHandle(d);
    }
    return FHandle;
}

void TFont::SetHandle(HFONT h) {
    // A null handle is ignored. Equal descriptions share one handle, so when h is already this
    // font's handle there is nothing to copy.
    if (!h || h == GetHandle()) return;
    const backend::TFontDesc& d = backend::FontDescription(h);
    FName = d.Name;
    FHeight = d.Height;
    FStyle = d.Style;
    FCharset = d.Charset;
    FPitch = d.Pitch;
    FOrientation = d.Orientation;
    // The fields now match the description of h, so h is cached as it is, and one OnChange covers
    // them all. Colour and pixels per inch keep their values.
    FHandle = h;
    Changed();
}

bool TFont::Equals(const TFont& o) const {
    return FName == o.FName && FHeight == o.FHeight && FStyle == o.FStyle && FColor == o.FColor &&
           FCharset == o.FCharset && FPitch == o.FPitch && FOrientation == o.FOrientation;
}

// --- TBrush, TPen ----------------------------------------------------------------------------
void TBrush::Assign(TPersistent* Source) {
    if (auto* b = dynamic_cast<TBrush*>(Source)) {
        if (b->FColor == FColor && b->FStyle == FStyle) return;
        FColor = b->FColor;
        FStyle = b->FStyle;
        Changed();
        return;
    }
    inherited::Assign(Source);
}

void TBrush::SetColor(TColor v) {
    // Giving a clear brush a colour makes it solid, even when it is the colour it already had,
    // hence the second test. To end up with a clear brush, set Style after Color.
    if (FColor == v && FStyle != bsClear) return;
    FColor = v;
    if (FStyle == bsClear) FStyle = bsSolid;
    Changed();
}

void TBrush::SetStyle(TBrushStyle v) {
    if (FStyle == v) return;
    FStyle = v;
    Changed();
}

void TPen::Assign(TPersistent* Source) {
    if (auto* p = dynamic_cast<TPen*>(Source)) {
        if (p->FColor == FColor && p->FWidth == FWidth && p->FStyle == FStyle && p->FMode == FMode) return;
        FColor = p->FColor;
        FWidth = p->FWidth;
        FStyle = p->FStyle;
        FMode = p->FMode;
        Changed();
        return;
    }
    inherited::Assign(Source);
}

void TPen::SetColor(TColor v) {
    if (FColor == v) return;
    FColor = v;
    Changed();
}
void TPen::SetWidth(Integer v) {
    // Clamped before the comparison, so -3 on a pen of width 0 raises no OnChange.
    if (v < 0) v = 0;
    if (FWidth == v) return;
    FWidth = v;
    Changed();
}
void TPen::SetStyle(TPenStyle v) {
    if (FStyle == v) return;
    FStyle = v;
    Changed();
}
void TPen::SetMode(TPenMode v) {
    if (FMode == v) return;
    FMode = v;
    Changed();
}

}  // namespace vesk
