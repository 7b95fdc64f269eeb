// Colours, fonts, brushes, pens, canvases and graphics.
//
// A TCanvas draws through a device context (HDC) on a TRasterImage: a bitmap's pixels, or a
// window's back buffer. Drawing is exact: rectangles, lines, polygons and ellipses are not
// antialiased, so a test can read back the pixels it expects; only text is smoothed.
//
// Making a canvas over an image someone else owns (a window's back buffer):
//     TCanvas canvas(&image);                         // owns a device context over image
// or, to hand out an HDC first (BeginPaint style) and wrap it:
//     HDC dc = CreateImageDC(&image);  canvas.SetHandle(dc);  …  canvas.SetHandle(nullptr);  DeleteDC(dc);
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/classes/Persistent.h"
#include "platform/graphics/RasterImage.h"
#include "platform/graphics/Region.h"
#include "platform/rtl/Set.h"

namespace vesk {

class TStream;
class TFiler;
struct TEnumInfo;
class TCanvas;
class TGraphic;
class TBitmap;

struct TDeviceContext;
using HDC = TDeviceContext*;
using HRGN = TRegion*;
using HFONT = uintptr_t;  // 0 = no font; equal handles mean equal font descriptions

// --- Colours ---------------------------------------------------------------------------------
// TColor: 0x00BBGGRR for a plain colour; a system colour has the high byte 0xFF and its index
// in the low byte (negative as an Integer); clNone and clDefault are markers.
using TColor = Integer;
using TColorRef = Cardinal;  // 0x00BBGGRR

constexpr TColorRef RGB(Byte r, Byte g, Byte b) { return TColorRef(r) | (TColorRef(g) << 8) | (TColorRef(b) << 16); }
constexpr Byte GetRValue(TColorRef c) { return Byte(c & 0xFF); }
constexpr Byte GetGValue(TColorRef c) { return Byte((c >> 8) & 0xFF); }
constexpr Byte GetBValue(TColorRef c) { return Byte((c >> 16) & 0xFF); }

// System colour indices
enum : Integer {
    COLOR_SCROLLBAR = 0, COLOR_BACKGROUND = 1, COLOR_ACTIVECAPTION = 2, COLOR_INACTIVECAPTION = 3,
    COLOR_MENU = 4, COLOR_WINDOW = 5, COLOR_WINDOWFRAME = 6, COLOR_MENUTEXT = 7, COLOR_WINDOWTEXT = 8,
    COLOR_CAPTIONTEXT = 9, COLOR_ACTIVEBORDER = 10, COLOR_INACTIVEBORDER = 11, COLOR_APPWORKSPACE = 12,
    COLOR_HIGHLIGHT = 13, COLOR_HIGHLIGHTTEXT = 14, COLOR_BTNFACE = 15, COLOR_BTNSHADOW = 16,
    COLOR_GRAYTEXT = 17, COLOR_BTNTEXT = 18, COLOR_INACTIVECAPTIONTEXT = 19, COLOR_BTNHIGHLIGHT = 20,
    COLOR_3DDKSHADOW = 21, COLOR_3DLIGHT = 22, COLOR_INFOTEXT = 23, COLOR_INFOBK = 24,
    COLOR_HOTLIGHT = 26, COLOR_GRADIENTACTIVECAPTION = 27, COLOR_GRADIENTINACTIVECAPTION = 28,
    COLOR_MENUHILIGHT = 29, COLOR_MENUBAR = 30, COLOR_ENDCOLORS = 30
};

inline constexpr TColor clSystemColor = TColor(0xFF000000u);
constexpr TColor SysColor(Integer index) { return TColor(0xFF000000u | Cardinal(index)); }

inline constexpr TColor clScrollBar = SysColor(COLOR_SCROLLBAR);
inline constexpr TColor clBackground = SysColor(COLOR_BACKGROUND);
inline constexpr TColor clActiveCaption = SysColor(COLOR_ACTIVECAPTION);
inline constexpr TColor clInactiveCaption = SysColor(COLOR_INACTIVECAPTION);
inline constexpr TColor clMenu = SysColor(COLOR_MENU);
inline constexpr TColor clWindow = SysColor(COLOR_WINDOW);
inline constexpr TColor clWindowFrame = SysColor(COLOR_WINDOWFRAME);
inline constexpr TColor clMenuText = SysColor(COLOR_MENUTEXT);
inline constexpr TColor clWindowText = SysColor(COLOR_WINDOWTEXT);
inline constexpr TColor clCaptionText = SysColor(COLOR_CAPTIONTEXT);
inline constexpr TColor clActiveBorder = SysColor(COLOR_ACTIVEBORDER);
inline constexpr TColor clInactiveBorder = SysColor(COLOR_INACTIVEBORDER);
inline constexpr TColor clAppWorkSpace = SysColor(COLOR_APPWORKSPACE);
inline constexpr TColor clHighlight = SysColor(COLOR_HIGHLIGHT);
inline constexpr TColor clHighlightText = SysColor(COLOR_HIGHLIGHTTEXT);
inline constexpr TColor clBtnFace = SysColor(COLOR_BTNFACE);
inline constexpr TColor clBtnShadow = SysColor(COLOR_BTNSHADOW);
inline constexpr TColor clGrayText = SysColor(COLOR_GRAYTEXT);
inline constexpr TColor clBtnText = SysColor(COLOR_BTNTEXT);
inline constexpr TColor clInactiveCaptionText = SysColor(COLOR_INACTIVECAPTIONTEXT);
inline constexpr TColor clBtnHighlight = SysColor(COLOR_BTNHIGHLIGHT);
inline constexpr TColor cl3DDkShadow = SysColor(COLOR_3DDKSHADOW);
inline constexpr TColor cl3DLight = SysColor(COLOR_3DLIGHT);
inline constexpr TColor clInfoText = SysColor(COLOR_INFOTEXT);
inline constexpr TColor clInfoBk = SysColor(COLOR_INFOBK);
inline constexpr TColor clHotLight = SysColor(COLOR_HOTLIGHT);
inline constexpr TColor clGradientActiveCaption = SysColor(COLOR_GRADIENTACTIVECAPTION);
inline constexpr TColor clGradientInactiveCaption = SysColor(COLOR_GRADIENTINACTIVECAPTION);
inline constexpr TColor clMenuHighlight = SysColor(COLOR_MENUHILIGHT);
inline constexpr TColor clMenuBar = SysColor(COLOR_MENUBAR);

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
inline constexpr TColor clLtGray = clSilver;
inline constexpr TColor clDkGray = clGray;
inline constexpr TColor clMoneyGreen = 0xC0DCC0;
inline constexpr TColor clSkyBlue = 0xF0CAA6;
inline constexpr TColor clCream = 0xF0FBFF;
inline constexpr TColor clMedGray = 0xA4A0A0;
inline constexpr TColor clNone = 0x1FFFFFFF;
inline constexpr TColor clDefault = 0x20000000;

// The system palette behind the system colours: a classic light scheme. Tests may change an
// entry; ResetSysColors puts the scheme back.
TColorRef GetSysColor(Integer index);
void SetSysColor(Integer index, TColorRef value);
void ResetSysColors();

// A system colour through the palette; any other value unchanged.
TColorRef ColorToRGB(TColor color);
// "clRed", "clBtnFace", … for known colours, otherwise "$00BBGGRR".
String ColorToString(TColor color);
// A colour name (case-insensitive), "$hex" or a decimal number; EConvertError otherwise.
TColor StringToColor(const String& s);
bool IdentToColor(const String& ident, TColor& color);
bool ColorToIdent(TColor color, String& ident);
// "DEFAULT_CHARSET" and the other charset names a form file may hold.
bool CharsetToIdent(Integer Charset, String& Ident);
bool IdentToCharset(const String& Ident, Integer& Charset);

// --- Fonts, brushes and pens -----------------------------------------------------------------
// Value names of the graphics enumerations, for published properties.
extern const TEnumInfo kFontStyleInfo;
extern const TEnumInfo kFontPitchInfo;
extern const TEnumInfo kBrushStyleInfo;
extern const TEnumInfo kPenStyleInfo;
extern const TEnumInfo kPenModeInfo;
extern const TEnumInfo kCanvasOrientationInfo;
extern const TEnumInfo kPixelFormatInfo;
extern const TEnumInfo kTransparentModeInfo;

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = TSet<TFontStyle, 4>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };
using TFontCharset = Byte;
inline constexpr TFontCharset ANSI_CHARSET = 0;
inline constexpr TFontCharset DEFAULT_CHARSET = 1;
inline constexpr TFontCharset SYMBOL_CHARSET = 2;
inline constexpr TFontCharset OEM_CHARSET = 255;

// Base of TFont, TBrush and TPen: a change event raised by every effective change.
class TGraphicsObject : public TPersistent {
    VESK_CLASS(TGraphicsObject, TPersistent)
public:
    TNotifyEvent OnChange;

protected:
    virtual void Changed();
};

// A font description. Height < 0 is the character (em) height in pixels, > 0 the cell height
// (ascent + descent); Size is in points at PixelsPerInch.
class TFont : public TGraphicsObject {
    VESK_CLASS(TFont, TGraphicsObject)
public:
    TFont();
    void Assign(TPersistent* Source) override;

    const String& GetName() const { return FName; }
    void SetName(const String& v);
    Integer GetHeight() const { return FHeight; }
    void SetHeight(Integer v);
    Integer GetSize() const;
    void SetSize(Integer points);
    TFontStyles GetStyle() const { return FStyle; }
    void SetStyle(TFontStyles v);
    TColor GetColor() const { return FColor; }
    void SetColor(TColor v);
    TFontCharset GetCharset() const { return FCharset; }
    void SetCharset(TFontCharset v);
    TFontPitch GetPitch() const { return FPitch; }
    void SetPitch(TFontPitch v);
    Integer GetOrientation() const { return FOrientation; }  // tenths of a degree
    void SetOrientation(Integer v);
    Integer GetPixelsPerInch() const { return FPixelsPerInch; }
    void SetPixelsPerInch(Integer v) { FPixelsPerInch = v > 0 ? v : 96; }

    // The same handle for every font with the same description (the colour does not count).
    HFONT GetHandle() const;
    // Takes the description of a handle (the colour stays).
    void SetHandle(HFONT h);

    // True when the two describe the same font and colour.
    bool Equals(const TFont& other) const;

private:
    String FName = "MS Sans Serif";
    Integer FHeight = -11;
    TFontStyles FStyle;
    TColor FColor = clWindowText;
    TFontCharset FCharset = DEFAULT_CHARSET;
    TFontPitch FPitch = fpDefault;
    Integer FOrientation = 0;
    Integer FPixelsPerInch = 96;
    mutable HFONT FHandle = 0;
};

enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

class TBrush : public TGraphicsObject {
    VESK_CLASS(TBrush, TGraphicsObject)
public:
    void Assign(TPersistent* Source) override;
    TColor GetColor() const { return FColor; }
    void SetColor(TColor v);   // a colour makes a clear brush solid again
    TBrushStyle GetStyle() const { return FStyle; }
    void SetStyle(TBrushStyle v);

private:
    TColor FColor = clWhite;
    TBrushStyle FStyle = bsSolid;
};

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode {
    pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, pmMergeNotPen,
    pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};

class TPen : public TGraphicsObject {
    VESK_CLASS(TPen, TGraphicsObject)
public:
    void Assign(TPersistent* Source) override;
    TColor GetColor() const { return FColor; }
    void SetColor(TColor v);
    Integer GetWidth() const { return FWidth; }
    void SetWidth(Integer v);
    TPenStyle GetStyle() const { return FStyle; }
    void SetStyle(TPenStyle v);
    TPenMode GetMode() const { return FMode; }
    void SetMode(TPenMode v);

private:
    TColor FColor = clBlack;
    Integer FWidth = 1;
    TPenStyle FStyle = psSolid;
    TPenMode FMode = pmCopy;
};

// --- Canvas ----------------------------------------------------------------------------------
struct TTextMetric {
    Integer tmHeight = 0;
    Integer tmAscent = 0;
    Integer tmDescent = 0;
    Integer tmInternalLeading = 0;
    Integer tmExternalLeading = 0;
    Integer tmAveCharWidth = 0;
    Integer tmMaxCharWidth = 0;
    Integer tmWeight = 400;
    Integer tmOverhang = 0;
    Byte tmItalic = 0;
    Byte tmUnderlined = 0;
    Byte tmStruckOut = 0;
    Byte tmPitchAndFamily = 0;
    Byte tmCharSet = DEFAULT_CHARSET;
};

// ExtTextOut options, also the canvas's TextFlags
inline constexpr Integer ETO_OPAQUE = 0x0002;
inline constexpr Integer ETO_CLIPPED = 0x0004;
inline constexpr Integer ETO_RTLREADING = 0x0080;

// Raster operations for CopyRect/BitBlt
inline constexpr Cardinal SRCCOPY = 0x00CC0020;
inline constexpr Cardinal SRCPAINT = 0x00EE0086;
inline constexpr Cardinal SRCAND = 0x008800C6;
inline constexpr Cardinal SRCINVERT = 0x00660046;
inline constexpr Cardinal NOTSRCCOPY = 0x00330008;
inline constexpr Cardinal DSTINVERT = 0x00550009;
inline constexpr Cardinal BLACKNESS = 0x00000042;
inline constexpr Cardinal WHITENESS = 0x00FF0062;
using TCopyMode = Cardinal;
inline constexpr TCopyMode cmSrcCopy = SRCCOPY;
inline constexpr TCopyMode cmSrcPaint = SRCPAINT;
inline constexpr TCopyMode cmSrcAnd = SRCAND;
inline constexpr TCopyMode cmSrcInvert = SRCINVERT;
inline constexpr TCopyMode cmNotSrcCopy = NOTSRCCOPY;
inline constexpr TCopyMode cmDstInvert = DSTINVERT;
inline constexpr TCopyMode cmBlackness = BLACKNESS;
inline constexpr TCopyMode cmWhiteness = WHITENESS;

enum TCanvasOrientation { coLeftToRight, coRightToLeft };

class TCanvas : public TPersistent {
    VESK_CLASS(TCanvas, TPersistent)
public:
    TCanvas();
    // A canvas with its own device context over image (not owned; must outlive the canvas).
    explicit TCanvas(TRasterImage* image);
    ~TCanvas() override;

    // The device context, with the canvas's font, pen and brush selected into it (text colour
    // = font colour; background colour and mode from the brush). Direct changes made through
    // it (SetBkMode, clipping, …) stay until the canvas changes that object again.
    HDC GetHandle();
    // Attaches an outside device context (not owned), or detaches with nullptr.
    void SetHandle(HDC value);
    bool HandleAllocated() const { return FHandle != nullptr; }

    TFont* GetFont() const { return FFont.get(); }
    void SetFont(TFont* v) { FFont->Assign(v); }
    TBrush* GetBrush() const { return FBrush.get(); }
    void SetBrush(TBrush* v) { FBrush->Assign(v); }
    TPen* GetPen() const { return FPen.get(); }
    void SetPen(TPen* v) { FPen->Assign(v); }
    TCopyMode GetCopyMode() const { return FCopyMode; }
    void SetCopyMode(TCopyMode v) { FCopyMode = v; }
    Integer GetTextFlags() const { return FTextFlags; }
    void SetTextFlags(Integer v) { FTextFlags = v; }
    TCanvasOrientation GetCanvasOrientation();
    // The clipping box in logical coordinates (the whole surface when nothing clips).
    TRect GetClipRect();

    void FillRect(const TRect& r);
    void FrameRect(const TRect& r);
    void Rectangle(Integer x1, Integer y1, Integer x2, Integer y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void Ellipse(Integer x1, Integer y1, Integer x2, Integer y2);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    void MoveTo(Integer x, Integer y);
    void LineTo(Integer x, Integer y);  // the end point is not drawn
    TPoint GetPenPos() const { return FPenPos; }
    void SetPenPos(TPoint p) { MoveTo(p.X, p.Y); }
    void Polyline(const std::vector<TPoint>& points);
    void Polygon(const std::vector<TPoint>& points);
    void DrawFocusRect(const TRect& r);
    TColor GetPixel(Integer x, Integer y);          // Pixels[x, y]; clNone outside the surface
    void SetPixel(Integer x, Integer y, TColor c);

    // Text at (x, y), top-left reference; the background is filled unless the brush is clear.
    void TextOut(Integer x, Integer y, const String& text);
    // Fills r with the brush unless it is clear, and draws text at (x, y) clipped to r.
    void TextRect(const TRect& r, Integer x, Integer y, const String& text);
    Integer TextWidth(const String& text);
    Integer TextHeight(const String& text);
    TSize TextExtent(const String& text);

    void Draw(Integer x, Integer y, TGraphic* graphic);
    void StretchDraw(const TRect& r, TGraphic* graphic);
    // Copies source of canvas into dest with CopyMode, stretching; a rectangle whose Left is
    // greater than its Right mirrors the copy.
    void CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source);
    // Copies source of bitmap into dest, drawing pixels of colour in the brush colour instead.
    void BrushCopy(const TRect& dest, TBitmap* bitmap, const TRect& source, TColor color);

    void Lock();
    void Unlock();
    bool TryLock();
    Integer GetLockCount() const { return FLockCount; }

    void Refresh();  // forget what was selected into the device context

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    // Descendants whose device context comes from elsewhere attach it here (SetHandle).
    virtual void CreateHandle() {}
    virtual void Changing();
    virtual void Changed();

private:
    enum TStateItem { csHandleValid, csFontValid, csPenValid, csBrushValid };
    void RequiredState(Integer states);
    void FontChanged(TObject*);
    void PenChanged(TObject*);
    void BrushChanged(TObject*);
    void Init();

    HDC FHandle = nullptr;
    HDC FOwnDC = nullptr;
    Integer FState = 0;
    std::unique_ptr<TFont> FFont;
    std::unique_ptr<TBrush> FBrush;
    std::unique_ptr<TPen> FPen;
    TPoint FPenPos;
    TCopyMode FCopyMode = cmSrcCopy;
    Integer FTextFlags = 0;
    Integer FLockCount = 0;
    std::recursive_mutex FLock;
};

// --- Graphics --------------------------------------------------------------------------------
class TGraphic : public TPersistent {
    VESK_CLASS(TGraphic, TPersistent)
public:
    virtual bool GetEmpty() const = 0;
    virtual Integer GetWidth() const = 0;
    virtual Integer GetHeight() const = 0;
    virtual void SetWidth(Integer v) = 0;
    virtual void SetHeight(Integer v) = 0;
    virtual bool GetTransparent() const { return FTransparent; }
    virtual void SetTransparent(bool v);
    bool GetModified() const { return FModified; }
    void SetModified(bool v);

    virtual void LoadFromStream(TStream* stream) = 0;
    virtual void SaveToStream(TStream* stream) = 0;
    virtual void LoadFromFile(const String& fileName);
    virtual void SaveToFile(const String& fileName);

    // A new, empty graphic of the same class (TPicture copies graphics with it).
    virtual std::unique_ptr<TGraphic> NewInstance() const = 0;

    TNotifyEvent OnChange;

protected:
    friend class TCanvas;
    virtual void Draw(TCanvas* canvas, const TRect& rect) = 0;
    virtual void Changed(TObject* sender);

    bool FTransparent = false;
    bool FModified = false;
};

enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum TTransparentMode { tmAuto, tmFixed };
enum TImageFileFormat { iffPNG, iffBMP };

class TBitmap : public TGraphic {
    VESK_CLASS(TBitmap, TGraphic)
public:
    TBitmap();
    TBitmap(Integer w, Integer h);
    ~TBitmap() override;
    void Assign(TPersistent* Source) override;
    std::unique_ptr<TGraphic> NewInstance() const override { return std::make_unique<TBitmap>(); }

    bool GetEmpty() const override { return FImage.Empty(); }
    Integer GetWidth() const override { return FImage.Width(); }
    Integer GetHeight() const override { return FImage.Height(); }
    void SetWidth(Integer v) override { SetSize(v, FImage.Height()); }
    void SetHeight(Integer v) override { SetSize(FImage.Width(), v); }
    // New pixels are white; pixels that stay inside keep their colour.
    void SetSize(Integer w, Integer h);

    TCanvas* GetCanvas();
    TPixelFormat GetPixelFormat() const { return FPixelFormat; }
    void SetPixelFormat(TPixelFormat v);
    TTransparentMode GetTransparentMode() const { return FTransparentMode; }
    void SetTransparentMode(TTransparentMode v);
    // tmFixed: the colour set; tmAuto: the bottom-left pixel (clDefault when empty).
    TColor GetTransparentColor() const;
    void SetTransparentColor(TColor v);  // also switches to tmFixed (clDefault: back to tmAuto)
    bool GetIgnorePalette() const { return FIgnorePalette; }
    void SetIgnorePalette(bool v) { FIgnorePalette = v; }

    // BMP or PNG, told apart by content; EInvalidGraphic for anything else.
    void LoadFromStream(TStream* stream) override;
    void LoadFromMemory(const void* data, size_t size);
    void SaveToStream(TStream* stream) override { SaveToStream(stream, iffPNG); }
    void SaveToStream(TStream* stream, TImageFileFormat format);
    // ".bmp" saves a BMP, anything else a PNG.
    void SaveToFile(const String& fileName) override;

    TRasterImage& GetImage() { return FImage; }
    const TRasterImage& GetImage() const { return FImage; }
    // Replaces the pixels (e.g. from a decoder) and notifies.
    void SetImage(TRasterImage image);

protected:
    void Draw(TCanvas* canvas, const TRect& rect) override;

private:
    TRasterImage FImage;
    std::unique_ptr<TCanvas> FCanvas;
    TPixelFormat FPixelFormat = pfDevice;
    TTransparentMode FTransparentMode = tmAuto;
    TColor FTransparentColor = clDefault;
    bool FIgnorePalette = false;
};

// Holds one graphic of any class; copies what it is given.
class TPicture : public TPersistent {
    VESK_CLASS(TPicture, TPersistent)
public:
    TPicture();
    ~TPicture() override;
    void Assign(TPersistent* Source) override;  // a TPicture, a TGraphic or nullptr

    TGraphic* GetGraphic() const { return FGraphic.get(); }
    void SetGraphic(TGraphic* value);          // copies value (nullptr clears)
    // The graphic as a bitmap; replaces any other graphic by an empty bitmap.
    TBitmap* GetBitmap();
    void SetBitmap(TBitmap* value) { SetGraphic(value); }
    Integer GetWidth() const { return FGraphic ? FGraphic->GetWidth() : 0; }
    Integer GetHeight() const { return FGraphic ? FGraphic->GetHeight() : 0; }

    // The class comes from the extension (.bmp, .png); EInvalidGraphic for others.
    void LoadFromFile(const String& fileName);
    void SaveToFile(const String& fileName);

    TNotifyEvent OnChange;

protected:
    void AssignTo(TPersistent* Dest) override;
    virtual void Changed(TObject* sender);

private:
    void Take(std::unique_ptr<TGraphic> g);
    std::unique_ptr<TGraphic> FGraphic;
};

}  // namespace vesk
