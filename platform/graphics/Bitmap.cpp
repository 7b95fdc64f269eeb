// TGraphic, TBitmap and TPicture.
#include <algorithm>

#include "platform/classes/Streams.h"
#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/GraphicsBackend.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

// Wraps a raster image, and whatever graphic a picture holds, behind one change notification. A
// bitmap's canvas draws straight into its FImage, and the canvas's OnChange is routed to Changed,
// which sets the modified flag and fires OnChange. A picture owns its graphic and hooks that
// graphic's OnChange in Take, so a stroke on the bitmap's canvas climbs from canvas to bitmap to
// picture to the picture's listener. Loading decodes into a fresh object first and installs it
// afterwards, so input that cannot be decoded leaves the old content in place.
VESK_IMPLEMENT_CLASS(TGraphic);
VESK_IMPLEMENT_CLASS(TBitmap);
VESK_IMPLEMENT_CLASS(TPicture);

// --- TGraphic --------------------------------------------------------------------------------
void TGraphic::SetTransparent(bool v) {
    if (FTransparent == v) return;
    FTransparent = v;
    Changed(this);
}

// Setting true goes through Changed and so notifies listeners; setting false clears the flag
// silently.
void TGraphic::SetModified(bool v) {
    if (v) Changed(this);
    else FModified = false;
}

void TGraphic::Changed(TObject*) {
    FModified = true;
    if (OnChange) OnChange(this);
}

void TGraphic::LoadFromFile(const String& fileName) {
    TFileStream stream(fileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(&stream);
}

void TGraphic::SaveToFile(const String& fileName) {
    TFileStream stream(fileName, fmCreate);
    SaveToStream(&stream);
}

// --- TBitmap ---------------------------------------------------------------------------------
TBitmap::TBitmap() = default;

TBitmap::TBitmap(Integer w, Integer h) { FImage.SetSize(w, h); }

TBitmap::~TBitmap() = default;

void TBitmap::Assign(TPersistent* Source) {
    if (!Source) {
        SetSize(0, 0);
        return;
    }
    // Tested before TGraphic because a bitmap is a graphic too; this branch copies pixels and
    // settings exactly instead of redrawing them.
    if (auto* b = dynamic_cast<TBitmap*>(Source)) {
        if (b == this) return;
        // Assigned into the existing member, since a canvas made earlier holds the address of
        // FImage and must see the new pixels.
        FImage = b->FImage;
        FPixelFormat = b->FPixelFormat;
        FTransparentMode = b->FTransparentMode;
        FTransparentColor = b->FTransparentColor;
        FIgnorePalette = b->FIgnorePalette;
        FTransparent = b->FTransparent;
        // The field is already set; the call passes the copied format on to the context of an
        // existing canvas.
        SetPixelFormat(FPixelFormat);
        Changed(this);
        return;
    }
    if (auto* g = dynamic_cast<TGraphic*>(Source)) {
        FImage = TRasterImage(g->GetWidth(), g->GetHeight());
        FTransparent = g->GetTransparent();
        // Other graphics are rendered through the canvas onto a new image of their size.
        GetCanvas()->Draw(0, 0, g);
        // Draw does nothing for an empty graphic, so the notification is repeated here to cover
        // that case.
        Changed(this);
        return;
    }
    inherited::Assign(Source);
}

void TBitmap::SetSize(Integer w, Integer h) {
    if (w == FImage.Width() && h == FImage.Height()) return;
    FImage.SetSize(w, h);
    Changed(this);
}

// The canvas is made on first use and keeps a pointer to FImage. SetPixelFormat runs after FCanvas
// is set because without a canvas it just stores the format.
TCanvas* TBitmap::GetCanvas() {
    if (!FCanvas) {
        FCanvas = std::make_unique<TCanvas>(&FImage);
        SetPixelFormat(FPixelFormat);
        FCanvas->OnChange = [this](TObject*) { Changed(this); };
    }
    return FCanvas.get();
}

// Records the format and maps it to a colour depth for the context; the stored pixels are not
// converted. Both pf4bit and pf8bit become 8 bits, and formats not listed become 32.
void TBitmap::SetPixelFormat(TPixelFormat v) {
    FPixelFormat = v;
    if (!FCanvas) return;
    Integer bits = 32;
    switch (v) {
        case pf1bit: bits = 1; break;
        case pf4bit:
        case pf8bit: bits = 8; break;
        case pf15bit: bits = 15; break;
        case pf16bit: bits = 16; break;
        default: bits = 32; break;
    }
    SetDCBitsPerPixel(FCanvas->GetHandle(), bits);
}

void TBitmap::SetTransparentMode(TTransparentMode v) {
    if (FTransparentMode == v) return;
    FTransparentMode = v;
    // Automatic mode is paired with clDefault, the same pairing SetTransparentColor makes from the
    // other side.
    if (v == tmAuto) FTransparentColor = clDefault;
    Changed(this);
}

TColor TBitmap::GetTransparentColor() const {
    if (FTransparentMode == tmFixed) return FTransparentColor;
    if (FImage.Empty()) return clDefault;
    // In automatic mode the bottom left pixel gives the key colour; the empty test above keeps row
    // Height() - 1 from being -1.
    return static_cast<TColor>(FromPixel(FImage.At(0, FImage.Height() - 1)));
}

void TBitmap::SetTransparentColor(TColor v) {
    // Both the colour and the mode it implies must match, or the call counts as a change.
    if (v == FTransparentColor && FTransparentMode == (v == clDefault ? tmAuto : tmFixed)) return;
    FTransparentColor = v;
    FTransparentMode = v == clDefault ? tmAuto : tmFixed;
    Changed(this);
}

void TBitmap::SetImage(TRasterImage image) {
    FImage = std::move(image);
    Changed(this);
}

void TBitmap::LoadFromMemory(const void* data, size_t size) {
    TRasterImage image;
    if (!backend::DecodeImage(data, size, image)) throw EInvalidGraphic("Bitmap image is not valid");
    SetImage(std::move(image));
}

void TBitmap::LoadFromStream(TStream* stream) {
    std::vector<uint8_t> data;
    uint8_t buf[65536];
    while (true) {
        const int64_t n = stream->Read(buf, sizeof buf);
        // Reads may return fewer bytes than asked for, so the loop goes on until a read returns
        // zero or less.
        if (n <= 0) break;
        data.insert(data.end(), buf, buf + n);
    }
    LoadFromMemory(data.data(), data.size());
}

void TBitmap::SaveToStream(TStream* stream, TImageFileFormat format) {
    const std::vector<uint8_t> data = backend::EncodeImage(FImage, format);
    // An empty result is accepted for an empty image and then writes zero bytes; for an image with
    // pixels it is an error.
    if (data.empty() && !FImage.Empty()) throw EInvalidGraphicOperation("Cannot encode the bitmap");
    stream->Write(data.data(), static_cast<int64_t>(data.size()));
}

void TBitmap::SaveToFile(const String& fileName) {
    TFileStream stream(fileName, fmCreate);
    // The extension is compared without case, so "a.BMP" is written as BMP; other extensions, or
    // none, give PNG.
    SaveToStream(&stream, SameText(ExtractFileExt(fileName), ".bmp") ? iffBMP : iffPNG);
}

void TBitmap::Draw(TCanvas* canvas, const TRect& rect) {
    if (FImage.Empty()) return;
    TDeviceContext& dc = *canvas->GetHandle();
    TColorRef key = 0;
    if (FTransparent) key = ColorToRGB(GetTransparentColor());
    // The key is passed just for a transparent bitmap, while alpha blending is on in both cases.
    raster::DrawImage(dc, rect, FImage, FImage.BoundsRect(), FTransparent ? &key : nullptr, true);
}

// --- TPicture --------------------------------------------------------------------------------
TPicture::TPicture() = default;
TPicture::~TPicture() = default;

// Takes ownership and destroys the previous graphic. The hook is set after the graphic has been
// filled, so its loading or copying reaches the picture's listeners as the single Changed call
// below.
void TPicture::Take(std::unique_ptr<TGraphic> g) {
    FGraphic = std::move(g);
    if (FGraphic) FGraphic->OnChange = [this](TObject* s) { Changed(s); };
    Changed(this);
}

void TPicture::SetGraphic(TGraphic* value) {
    if (!value) {
        Take(nullptr);
        return;
    }
    // Assigning the held graphic to itself is a no-op; otherwise the picture copies the value, and
    // the caller keeps its own object.
    if (value == FGraphic.get()) return;
    std::unique_ptr<TGraphic> copy = value->NewInstance();
    copy->Assign(value);
    Take(std::move(copy));
}

// Not a plain getter: when the graphic is missing or is not a bitmap, it is replaced by an empty
// bitmap and OnChange fires.
TBitmap* TPicture::GetBitmap() {
    if (!dynamic_cast<TBitmap*>(FGraphic.get())) Take(std::make_unique<TBitmap>());
    return static_cast<TBitmap*>(FGraphic.get());
}

void TPicture::Assign(TPersistent* Source) {
    if (!Source) SetGraphic(nullptr);
    else if (auto* p = dynamic_cast<TPicture*>(Source)) SetGraphic(p->GetGraphic());
    else if (auto* g = dynamic_cast<TGraphic*>(Source)) SetGraphic(g);
    else inherited::Assign(Source);
}

void TPicture::AssignTo(TPersistent* Dest) {
    if (auto* g = dynamic_cast<TGraphic*>(Dest); g && FGraphic) g->Assign(FGraphic.get());
    else inherited::AssignTo(Dest);
}

void TPicture::Changed(TObject*) {
    if (OnChange) OnChange(this);
}

namespace {
std::unique_ptr<TGraphic> GraphicForExtension(const String& fileName) {
    // Lower-cased first, so "X.PNG" matches ".png"; the error message shows the lower-cased form.
    const String ext = LowerCase(ExtractFileExt(fileName));
    if (ext == ".bmp" || ext == ".png") return std::make_unique<TBitmap>();
    throw EInvalidGraphic("Unknown picture file extension (" + ext + ")");
}
}  // namespace

void TPicture::LoadFromFile(const String& fileName) {
    std::unique_ptr<TGraphic> g = GraphicForExtension(fileName);
    // Loaded before Take, so a failed load throws while the current graphic is still installed.
    g->LoadFromFile(fileName);
    Take(std::move(g));
}

void TPicture::SaveToFile(const String& fileName) {
    if (FGraphic) FGraphic->SaveToFile(fileName);
}

}  // namespace vesk
