// Device contexts and the GDI-style drawing routines: text, edges, frame controls, focus
// rectangles, clipping and coordinate mapping.
//
// Coordinates given to these functions are logical; the device context maps them to image
// pixels with its window and viewport origins and extents (MM_TEXT: the identity). A mapping
// with opposite horizontal extents mirrors the surface, which is how a right-to-left control
// paints; such a context reports coRightToLeft through its canvas.
#pragma once

#include "platform/graphics/Graphics.h"

namespace vesk {

// --- Device contexts -------------------------------------------------------------------------
// A context drawing on image (not owned). The default font, white background, black text.
HDC CreateImageDC(TRasterImage* image);
// The same for one paint message: its texts share one painter on the image, until DeleteDC.
HDC CreatePaintDC(TRasterImage* image);
void DeleteDC(HDC dc);
TRasterImage* GetDCImage(HDC dc);

// The surface's own limit on drawing, kept apart from the clip region that SelectClipRgn and
// friends change (a window's update region while it paints). Device pixels; nullptr = none.
void SetSystemClipRegion(HDC dc, const TRegion* rgn);
// The bit depth GetNearestColor reduces colours to (32 by default).
void SetDCBitsPerPixel(HDC dc, Integer bits);

// Pushes the state (colours, modes, font, clipping, mapping); RestoreDC(dc, -1) pops the last,
// RestoreDC(dc, n) goes back to what SaveDC answered n.
Integer SaveDC(HDC dc);
bool RestoreDC(HDC dc, Integer savedDC);

inline constexpr Integer TRANSPARENT = 1;
inline constexpr Integer OPAQUE = 2;
Integer SetBkMode(HDC dc, Integer mode);  // answers the previous mode
Integer GetBkMode(HDC dc);
TColorRef SetBkColor(HDC dc, TColorRef color);
TColorRef GetBkColor(HDC dc);
TColorRef SetTextColor(HDC dc, TColorRef color);
TColorRef GetTextColor(HDC dc);
// The colour the surface shows for color: exact on 24- and 32-bit surfaces, reduced for the
// lower bit depths a bitmap's PixelFormat asks for.
TColorRef GetNearestColor(HDC dc, TColorRef color);
HFONT SelectFont(HDC dc, HFONT font);  // answers the previous font
HFONT GetCurrentFont(HDC dc);

// Clipping. The results are region kinds.
inline constexpr Integer RGN_ERROR = 0;
inline constexpr Integer NULLREGION = 1;
inline constexpr Integer SIMPLEREGION = 2;
inline constexpr Integer COMPLEXREGION = 3;
inline constexpr Integer RGN_AND = 1;
inline constexpr Integer RGN_OR = 2;
inline constexpr Integer RGN_XOR = 3;
inline constexpr Integer RGN_DIFF = 4;
inline constexpr Integer RGN_COPY = 5;
HRGN CreateRectRgn(Integer left, Integer top, Integer right, Integer bottom);
HRGN CreateRectRgnIndirect(const TRect& r);
void DeleteObject(HRGN rgn);
Integer CombineRgn(HRGN dest, HRGN a, HRGN b, Integer mode);
// Region coordinates are device pixels. nullptr removes clipping.
Integer SelectClipRgn(HDC dc, HRGN rgn);
// Copies the clip region into rgn: 1 when there is one, 0 when nothing clips.
Integer GetClipRgn(HDC dc, HRGN rgn);
Integer IntersectClipRect(HDC dc, Integer left, Integer top, Integer right, Integer bottom);
Integer ExcludeClipRect(HDC dc, Integer left, Integer top, Integer right, Integer bottom);
Integer GetClipBox(HDC dc, TRect& r);  // logical coordinates
bool RectVisible(HDC dc, const TRect& r);

// Mapping
inline constexpr Integer MM_TEXT = 1;
inline constexpr Integer MM_ANISOTROPIC = 8;
Integer SetMapMode(HDC dc, Integer mode);
Integer GetMapMode(HDC dc);
bool SetWindowOrgEx(HDC dc, Integer x, Integer y, TPoint* old = nullptr);
bool GetWindowOrgEx(HDC dc, TPoint* p);
bool SetWindowExtEx(HDC dc, Integer cx, Integer cy, TSize* old = nullptr);
bool SetViewportOrgEx(HDC dc, Integer x, Integer y, TPoint* old = nullptr);
bool GetViewportOrgEx(HDC dc, TPoint* p);
bool SetViewportExtEx(HDC dc, Integer cx, Integer cy, TSize* old = nullptr);
TPoint LPtoDP(HDC dc, TPoint p);
TPoint DPtoLP(HDC dc, TPoint p);

// --- Drawing ---------------------------------------------------------------------------------
bool GetTextMetrics(HDC dc, TTextMetric& tm);
bool GetTextExtentPoint32(HDC dc, const String& text, TSize& size);
// Text in the logical box from (x, y) to (x + width, y + height); on a mirrored surface the box
// is mirrored, the glyphs are not. ETO_OPAQUE fills rect with the background colour,
// ETO_CLIPPED clips to rect, ETO_RTLREADING lays the text out right to left. Without
// ETO_OPAQUE, an OPAQUE background mode fills the text box.
bool ExtTextOut(HDC dc, Integer x, Integer y, Integer options, const TRect* rect, const String& text);
bool TextOut(HDC dc, Integer x, Integer y, const String& text);
void FillRect(HDC dc, const TRect& r, TColor color);
void FrameRect(HDC dc, const TRect& r, TColor color);
void InvertRect(HDC dc, const TRect& r);
bool BitBlt(HDC dest, Integer x, Integer y, Integer w, Integer h, HDC src, Integer sx, Integer sy, Cardinal rop);
bool StretchBlt(HDC dest, Integer x, Integer y, Integer w, Integer h, HDC src, Integer sx, Integer sy,
                Integer sw, Integer sh, Cardinal rop);

// DrawText format flags
inline constexpr Cardinal DT_TOP = 0x0000;
inline constexpr Cardinal DT_LEFT = 0x0000;
inline constexpr Cardinal DT_CENTER = 0x0001;
inline constexpr Cardinal DT_RIGHT = 0x0002;
inline constexpr Cardinal DT_VCENTER = 0x0004;
inline constexpr Cardinal DT_BOTTOM = 0x0008;
inline constexpr Cardinal DT_WORDBREAK = 0x0010;
inline constexpr Cardinal DT_SINGLELINE = 0x0020;
inline constexpr Cardinal DT_EXPANDTABS = 0x0040;
inline constexpr Cardinal DT_NOCLIP = 0x0100;
inline constexpr Cardinal DT_EXTERNALLEADING = 0x0200;
inline constexpr Cardinal DT_CALCRECT = 0x0400;
inline constexpr Cardinal DT_NOPREFIX = 0x0800;
inline constexpr Cardinal DT_PATH_ELLIPSIS = 0x4000;
inline constexpr Cardinal DT_END_ELLIPSIS = 0x8000;
inline constexpr Cardinal DT_RTLREADING = 0x20000;
inline constexpr Cardinal DT_WORD_ELLIPSIS = 0x40000;

// Draws text in r with the context's font, text colour and background mode. Without
// DT_NOPREFIX "&x" underlines x and "&&" is "&". DT_CALCRECT draws nothing and sets r's Right
// (single line, or the widest line) and Bottom to what the text needs. Answers the text height.
Integer DrawText(HDC dc, const String& text, TRect& r, Cardinal format);
inline Integer DrawTextA(HDC dc, const String& text, TRect& r, Cardinal format) { return DrawText(dc, text, r, format); }
Integer DrawText(TCanvas* canvas, const String& text, TRect& r, Cardinal format);

// DrawEdge: edge kinds
inline constexpr Cardinal BDR_RAISEDOUTER = 0x0001;
inline constexpr Cardinal BDR_SUNKENOUTER = 0x0002;
inline constexpr Cardinal BDR_RAISEDINNER = 0x0004;
inline constexpr Cardinal BDR_SUNKENINNER = 0x0008;
inline constexpr Cardinal BDR_OUTER = BDR_RAISEDOUTER | BDR_SUNKENOUTER;
inline constexpr Cardinal BDR_INNER = BDR_RAISEDINNER | BDR_SUNKENINNER;
inline constexpr Cardinal BDR_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
inline constexpr Cardinal BDR_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
inline constexpr Cardinal EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
inline constexpr Cardinal EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
inline constexpr Cardinal EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
inline constexpr Cardinal EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
// DrawEdge: which sides and how
inline constexpr Cardinal BF_LEFT = 0x0001;
inline constexpr Cardinal BF_TOP = 0x0002;
inline constexpr Cardinal BF_RIGHT = 0x0004;
inline constexpr Cardinal BF_BOTTOM = 0x0008;
inline constexpr Cardinal BF_TOPLEFT = BF_TOP | BF_LEFT;
inline constexpr Cardinal BF_TOPRIGHT = BF_TOP | BF_RIGHT;
inline constexpr Cardinal BF_BOTTOMLEFT = BF_BOTTOM | BF_LEFT;
inline constexpr Cardinal BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT;
inline constexpr Cardinal BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
inline constexpr Cardinal BF_MIDDLE = 0x0800;
inline constexpr Cardinal BF_SOFT = 0x1000;
inline constexpr Cardinal BF_ADJUST = 0x2000;
inline constexpr Cardinal BF_FLAT = 0x4000;
inline constexpr Cardinal BF_MONO = 0x8000;

// Draws the edge lines inside r: the outer line on r's border, the inner one a pixel further
// in; the top-left lines stop short of the corners that the bottom-right lines own.
//   raised outer: cl3DLight / cl3DDkShadow      raised inner: clBtnHighlight / clBtnShadow
//   sunken outer: clBtnShadow / clBtnHighlight  sunken inner: cl3DDkShadow / cl3DLight
// (top-left / bottom-right). BF_SOFT exchanges the two top-left colours of a raised edge, and
// of a sunken one; BF_FLAT draws outer lines in clBtnShadow and inner ones in clBtnFace; BF_MONO
// outer lines in clWindowFrame and inner ones in clWindow. BF_ADJUST shrinks r by what was
// drawn; BF_MIDDLE fills the rest with clBtnFace (clWindow when flat or mono).
bool DrawEdge(HDC dc, TRect& r, Cardinal edge, Cardinal flags);

// DrawFrameControl
inline constexpr Cardinal DFC_CAPTION = 1;
inline constexpr Cardinal DFC_MENU = 2;
inline constexpr Cardinal DFC_SCROLL = 3;
inline constexpr Cardinal DFC_BUTTON = 4;
inline constexpr Cardinal DFCS_BUTTONCHECK = 0x0000;
inline constexpr Cardinal DFCS_BUTTONRADIO = 0x0004;
inline constexpr Cardinal DFCS_BUTTONPUSH = 0x0010;
inline constexpr Cardinal DFCS_SCROLLUP = 0x0000;
inline constexpr Cardinal DFCS_SCROLLDOWN = 0x0001;
inline constexpr Cardinal DFCS_SCROLLLEFT = 0x0002;
inline constexpr Cardinal DFCS_SCROLLRIGHT = 0x0003;
inline constexpr Cardinal DFCS_SCROLLCOMBOBOX = 0x0005;
inline constexpr Cardinal DFCS_INACTIVE = 0x0100;
inline constexpr Cardinal DFCS_PUSHED = 0x0200;
inline constexpr Cardinal DFCS_CHECKED = 0x0400;
inline constexpr Cardinal DFCS_ADJUSTRECT = 0x2000;
inline constexpr Cardinal DFCS_FLAT = 0x4000;
inline constexpr Cardinal DFCS_MONO = 0x8000;
inline constexpr Cardinal DFCS_HOT = 0x1000;
bool DrawFrameControl(HDC dc, const TRect& r, Cardinal type, Cardinal state);

// Inverts every other pixel of r's border (drawing it twice removes it).
bool DrawFocusRect(HDC dc, const TRect& r);

}  // namespace vesk
