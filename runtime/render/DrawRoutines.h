// Drawing routines that put content into a cell rectangle: multi-line text with margins,
// alignment, word wrap and ellipsis; pictures placed, scaled, stretched or tiled; single
// image-list images that keep their left-to-right look in mirrored grids; and the small text
// helpers they share. Data, title, header, indicator and filler cells and the tooltips all draw
// through them. They keep no state except the grids' shared work bitmap.
#pragma once

#include "platform/controls/Controls.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/ImgList.h"
#include "runtime/grid/VeskDBGridTypes.h"

namespace vesk {

// Draws Text in Rect with margins DX and DY, and fills the background unless the brush is
// clear. Brush colours the device shows exactly are drawn directly; others go through the work
// bitmap, so that a dithered background stays one block under the text.
void DrawCellText(TCanvas* Canvas, const TRect& Rect, int DX, int DY, const String& Text, TAlignment Alignment,
                  bool RightToLeft, bool Ellipsis, bool WordWrap, TVAlignment VAlignment);

// Draws Image (a TGraphic, a TPicture or a graphic field) in Rect over the brush colour.
void DrawCellImage(TCanvas* Canvas, const TRect& Rect, TPersistent* Image, TAlignment Alignment, bool RightToLeft,
                   TVAlignment VAlignment, TImageDraw ImageDraw, int ImageOffsetX, int ImageOffsetY, bool QuickDraw,
                   bool Transparent);

// Where a PictureWidth × PictureHeight picture goes in a Width × Height cell for idAlignment,
// idScaled and idStretch (idOpposite and idCenter are rewritten to idAlignment by the caller).
TRect CalcImageRect(TImageDraw ImageDraw, int PictureWidth, int PictureHeight, int Width, int Height,
                    TAlignment Alignment, TVAlignment VAlignment, int ImageOffsetX, int ImageOffsetY);

// Tiles Graphic over Rect of Canvas on a lattice anchored at (OffsetX − OriginX, OffsetY − OriginY).
void TileGraphic(TCanvas* Canvas, const TRect& Rect, TGraphic* Graphic, int OriginX, int OriginY, int ImageOffsetX,
                 int ImageOffsetY);
// The horizontal tiling origin of Rect: its Left, or on a mirrored canvas the distance that
// keeps the pattern continuous from the right edge.
int TileOriginX(TCanvas* Canvas, const TRect& Rect, int GraphicWidth);

// Draws image Index of Images at (X, Y) clipped to ClipRect. On a mirrored canvas the image is
// mirrored with the grid only when MayMirror; otherwise it keeps its left-to-right look.
void DrawImageListImage(TCustomImageList* Images, TCanvas* Canvas, const TRect& ClipRect, int X, int Y, int Index,
                        bool MayMirror);

// Shortens a one-line text to MaxWidth pixels ending in "..." (at least one character stays).
void TruncateWithEllipsis(String& Text, TCanvas* Canvas, int MaxWidth);
// Breaks Text at spaces (turned into CR) so that lines fit MaxWidth; a word is never split and
// existing breaks stay. After LineLimit lines (−1: no limit) the rest is left as it is.
void WrapTextAtSpaces(String& Text, TCanvas* Canvas, int MaxWidth, int LineLimit);
// Splits every word wider than MaxWidth with CR at whole characters, so that no line needs more
// than MaxWidth pixels once the text is also broken at spaces.
void BreakLongWords(String& Text, TCanvas* Canvas, int MaxWidth);
// Lines of a text: CR, LF and CR LF each start one; an empty text has one line.
int CountTextLines(const String& Text);
// Removes the first line (and its break) from Text into Line.
void CutFirstLine(String& Text, String& Line);
// Width of the widest line; 0 for an empty text.
int MaxLineWidth(const String& Text, TCanvas* Canvas);
// Rect with Left and Right exchanged on a mirrored canvas: copying a bitmap there undoes the
// mirroring.
TRect MirrorRectForCanvas(TCanvas* Canvas, const TRect& Rect);

}  // namespace vesk
