// Cell content drawing.
//
// DrawCellText → (exact brush colour) DrawTextDirect: alignment, capacity, WrapTextAtSpaces,
//                vertical spare, per line CutFirstLine → TruncateWithEllipsis → TextRect
//              → (dithered colour) DrawTextOffscreen: the same steps into the work bitmap, then
//                one copy through MirrorRectForCanvas.
// DrawCellImage → picture from the image → mode rewriting → buffer in the brush colour →
//                 CalcImageRect + StretchDraw, or TileGraphic with TileOriginX → copy.
// DrawImageListImage → clip → direct (left to right, or mirrored with the grid) or through a
//                      bitmap that keeps the left-to-right look.

#include "runtime/render/DrawRoutines.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "platform/classes/Streams.h"
#include "platform/db/DB.h"
#include "platform/graphics/GdiUtils.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "runtime/grid/VeskCustomDBGrid.h"

namespace vesk {

namespace {
constexpr char CR = '\r';
constexpr char LF = '\n';

bool IsRightToLeftCanvas(TCanvas* Canvas) { return Canvas->GetCanvasOrientation() == coRightToLeft; }

// Lines that fit between the margins; a cell lower than one line still shows one, at the top.
int LineCapacity(int Height, int DY, int LineHeight, TVAlignment& VAlignment) {
    // The + 1 lets the last line run one pixel into the margin: Height 33, DY 2 and LineHeight 15
    // give 30 / 15 = 2 lines, though only 29 pixels lie between the margins.
    const int capacity = LineHeight > 0 ? (Height - 2 * DY + 1) / LineHeight : 1;
    if (capacity > 0) return capacity;
    // VAlignment is the caller's variable, so the later AlignedTop call sees the change too.
    VAlignment = tvTopJustify;
    return 1;
}

// Vertical room left over, moved to the top margin as the alignment asks.
int AlignedTop(int Height, int DY, int Lines, int LineHeight, TVAlignment VAlignment) {
    // Clamped at zero so that text taller than the room starts at DY, not above it. Height 40, DY
    // 2 and one line of 16 leave 20 spare: the top is 12 when centred, 22 at the bottom.
    const int spare = std::max(0, Height - 2 * DY - Lines * LineHeight);
    if (VAlignment == tvCenter) return DY + spare / 2;
    if (VAlignment == tvBottomJustify) return DY + spare;
    return DY;
}

void DrawTextDirect(TCanvas* Canvas, const TRect& Rect, int DX, int DY, String Text, TAlignment Alignment,
                    bool RightToLeft, bool Ellipsis, bool WordWrap, TVAlignment VAlignment) {
    TRect r = Rect;
    // On a mirrored canvas logical left shows on the right. Swapping the alignment here keeps
    // left-to-right text on the side the caller asked for.
    if (IsRightToLeftCanvas(Canvas) && !RightToLeft) ChangeBiDiModeAlignment(Alignment);
    // Must match the x computed in the loop below: right alignment gives up DX and one more pixel,
    // centring uses the full width.
    const int indent = Alignment == taLeftJustify ? DX : Alignment == taRightJustify ? DX + 1 : 0;
    const int limit = r.Width() - indent;
    const int lineHeight = Canvas->TextHeight("Wg");
    const int capacity = LineCapacity(r.Height(), DY, lineHeight, VAlignment);
    // With an ellipsis only the first capacity - 1 lines are wrapped, so the last visible line
    // keeps all the remaining text and gets the dots when that is too wide. -1 wraps without a
    // limit.
    if (WordWrap) WrapTextAtSpaces(Text, Canvas, limit, Ellipsis ? capacity - 1 : -1);
    const int lines = std::min(CountTextLines(Text), capacity);
    // From here DY is the top of the first line, no longer the caller's margin.
    DY = AlignedTop(r.Height(), DY, lines, lineHeight, VAlignment);
    for (int i = 0; i < lines; ++i) {
        String line;
        CutFirstLine(Text, line);
        if (Ellipsis) TruncateWithEllipsis(line, Canvas, limit);
        int x;
        switch (Alignment) {
            case taRightJustify: x = r.Right - Canvas->TextWidth(line) - DX - 1; break;
            case taCenter: x = r.Width() / 2 + r.Left - Canvas->TextWidth(line) / 2; break;
            default: x = r.Left + DX; break;
        }
        // TextRect fills what is left of the cell below Top: the first line paints the whole
        // background, later lines the part below them.
        Canvas->TextRect(r, x, r.Top + DY, line);
        // DY counts only once, for the first line; after that the lines follow each other at
        // lineHeight.
        r.Top += DY + lineHeight;
        DY = 0;
    }
}

void DrawTextOffscreen(TCanvas* Canvas, const TRect& Rect, int DX, int DY, String Text, TAlignment Alignment,
                       bool RightToLeft, bool Ellipsis, bool WordWrap, TVAlignment VAlignment) {
    TBitmap* work = TVeskCustomDBGrid::GridWorkBitmap();
    std::unique_ptr<TBitmap> own;
    if (!work) {
        // No grid alive: a bitmap for this call only.
        own = std::make_unique<TBitmap>();
        work = own.get();
    }
    TCanvas* bc = work->GetCanvas();
    bc->Lock();
    // Declared after own, so it runs first: the canvas is unlocked before a bitmap made for this
    // call is destroyed.
    ScopeExit unlock([bc] { bc->Unlock(); });
    const int w = Rect.Width(), h = Rect.Height();
    // Grows each dimension separately and does not shrink it: a 200 x 20 bitmap asked for a 50 x
    // 60 cell becomes 200 x 60. The bitmap can therefore be larger than the cell, and only the
    // part in s is filled and copied.
    if (work->GetWidth() < w || work->GetHeight() < h)
        work->SetSize(std::max(work->GetWidth(), w), std::max(work->GetHeight(), h));
    TRect d(DX, DY, w - 1, h - 1);
    const TRect s(0, 0, w, h);
    const TRect target = MirrorRectForCanvas(Canvas, Rect);
    bc->SetFont(Canvas->GetFont());
    bc->SetBrush(Canvas->GetBrush());
    bc->GetBrush()->SetStyle(bsSolid);
    // Asks the target canvas's brush, because the bitmap's own has just been made solid. With a
    // clear brush the present cell content is fetched, so the text lands on top of it.
    if (Canvas->GetBrush()->GetStyle() == bsClear) bc->CopyRect(s, Canvas, target);
    else bc->FillRect(s);
    HDC dc = bc->GetHandle();
    // In opaque mode GDI would paint a plain box behind each line, over the dithered fill or the
    // fetched background.
    SetBkMode(dc, TRANSPARENT);
    // The bitmap is copied back unmirrored, so it is laid out as the cell will look: mirrored
    // alignment for right-to-left text, the given one otherwise (as the direct path shows it).
    if (IsRightToLeftCanvas(Canvas) && RightToLeft) ChangeBiDiModeAlignment(Alignment);
    const int lineHeight = bc->TextHeight("Wg");
    const int capacity = LineCapacity(h, DY, lineHeight, VAlignment);
    // The width of d, the rectangle the lines are drawn into.
    const int limit = w - 1 - DX;
    if (WordWrap) WrapTextAtSpaces(Text, bc, limit, Ellipsis ? capacity - 1 : -1);
    const int lines = std::min(CountTextLines(Text), capacity);
    d.Top = AlignedTop(h, DY, lines, lineHeight, VAlignment);
    // DT_NOPREFIX draws an ampersand as itself instead of underlining the next character. Left
    // alignment needs no flag.
    Cardinal flags = DT_NOPREFIX;
    if (Alignment == taRightJustify) flags |= DT_RIGHT;
    else if (Alignment == taCenter) flags |= DT_CENTER;
    if (RightToLeft) flags |= DT_RTLREADING;
    for (int i = 0; i < lines; ++i) {
        String line;
        CutFirstLine(Text, line);
        if (Ellipsis) TruncateWithEllipsis(line, bc, limit);
        TRect lr = d;
        DrawTextA(dc, line, lr, flags);
        d.Top += lineHeight;
    }
    Canvas->CopyRect(target, bc, s);
}

// A graphic field's bytes as a picture; an unreadable value gives none.
void AssignFieldPicture(TPicture& Picture, TField* Field) {
    const String bytes = Field->GetAsString();
    // An empty value leaves the picture without a graphic, and DrawCellImage then paints just the
    // background.
    if (bytes.empty()) return;
    auto bmp = std::make_unique<TBitmap>();
    try {
        // Only bitmap data is understood here, and only EInvalidGraphic is absorbed; other
        // exceptions reach the caller.
        bmp->LoadFromMemory(bytes.data(), bytes.size());
    } catch (const EInvalidGraphic&) {
        return;
    }
    Picture.SetGraphic(bmp.get());
}

// Both helpers round toward zero and answer 0 for a zero divisor: -7 and 3 give -2 and a remainder
// of -1. TileGraphic shifts its coordinates with this rounding in mind.
int TruncDiv(int A, int B) { return B == 0 ? 0 : A / B; }
int TruncMod(int A, int B) { return B == 0 ? 0 : A % B; }
}  // namespace

void DrawCellText(TCanvas* Canvas, const TRect& Rect, int DX, int DY, const String& Text, TAlignment Alignment,
                  bool RightToLeft, bool Ellipsis, bool WordWrap, TVAlignment VAlignment) {
    const TColor colour = Canvas->GetBrush()->GetColor();
    // System colours are resolved to real RGB first, since the comparison below needs actual
    // values. A difference means the device can only approximate the colour, so a brush fill may
    // be dithered while the background behind text is not.
    const TColorRef rgb = ColorToRGB(colour);
    if (rgb == GetNearestColor(Canvas->GetHandle(), rgb))
        DrawTextDirect(Canvas, Rect, DX, DY, Text, Alignment, RightToLeft, Ellipsis, WordWrap, VAlignment);
    else
        DrawTextOffscreen(Canvas, Rect, DX, DY, Text, Alignment, RightToLeft, Ellipsis, WordWrap, VAlignment);
}

// --- text helpers -----------------------------------------------------------------------------
void TruncateWithEllipsis(String& Text, TCanvas* Canvas, int MaxWidth) {
    if (Text.empty() || Canvas->TextWidth(Text) <= MaxWidth) return;
    // Room for characters once the dots are paid for. With MaxWidth 50, dots of 9 and characters
    // of 10, the budget runs 41, 31, 21, 11, 1, -9: five taken, four kept, 49 pixels in all.
    int budget = MaxWidth - Canvas->TextWidth("...");
    size_t pos = 0;
    int count = 0;
    std::vector<size_t> ends;  // byte end of each character taken
    // Goes on at exactly zero, so that when the budget runs out the last character taken is the
    // one that did not fit, which keep then drops.
    while (budget >= 0 && pos < Text.size()) {
        const size_t n = static_cast<size_t>(std::max(1, Utf8CharSize(Text, pos)));
        budget -= Canvas->TextWidth(Text.substr(pos, n));
        pos += n;
        ends.push_back(pos);
        ++count;
    }
    // At least one character stays, even when the dots alone exceed MaxWidth; such a result is
    // wider than the cell.
    const int keep = std::max(1, count - 1);
    size_t bytes;
    // The other branch serves an empty ends, when the budget was negative from the start: the
    // first character is kept whole, not just its first byte.
    if (static_cast<size_t>(keep) <= ends.size()) bytes = ends[static_cast<size_t>(keep) - 1];
    else bytes = std::min(Text.size(), static_cast<size_t>(std::max(1, Utf8CharSize(Text, 0))));
    // Character widths are rounded one by one; their sum can fall short of the text's width,
    // which would push the dots out of the cell.
    size_t kept = static_cast<size_t>(keep);
    // Stopping at one kept character also keeps the index into ends valid when ends is empty.
    while (kept > 1 && Canvas->TextWidth(Text.substr(0, bytes) + "...") > MaxWidth) {
        --kept;
        bytes = ends[kept - 1];
    }
    Text = Text.substr(0, bytes) + "...";
}

void WrapTextAtSpaces(String& Text, TCanvas* Canvas, int MaxWidth, int LineLimit) {
    const size_t len = Text.size();
    size_t pos = 0;
    // Each pass handles one line, including lines ended by a break already in the text. A negative
    // limit counts away from zero and so does not stop the loop.
    while (pos < len && LineLimit != 0) {
        --LineLimit;
        const size_t start = pos;
        size_t lastSpace = String::npos;
        bool overflow = false;
        size_t i = pos;
        while (i < len && Text[i] != CR && Text[i] != LF) {
            const size_t n = static_cast<size_t>(std::max(1, Utf8CharSize(Text, i)));
            // Measuring starts after the first space, so a line's first word always stays on it.
            if (lastSpace != String::npos && Canvas->TextWidth(Text.substr(start, i + n - start)) > MaxWidth) {
                overflow = true;
                break;
            }
            if (Text[i] == ' ') lastSpace = i;
            i += n;
        }
        if (overflow) {
            // The character that overflowed may itself be a space; breaking there keeps the longer
            // line. With characters of 10 and MaxWidth 50, "aa bb cc" overflows at the second
            // space and becomes "aa bb" and "cc".
            if (Text[i] == ' ') lastSpace = i;
            // The space is overwritten, not removed, so the length stays the same and len remains
            // valid.
            Text[lastSpace] = CR;
            i = lastSpace;
        }
        // CR followed by LF is one break, as CountTextLines and CutFirstLine also count it.
        if (i + 1 < len && Text[i] == CR && Text[i + 1] == LF) ++i;
        pos = i + 1;
    }
}

void BreakLongWords(String& Text, TCanvas* Canvas, int MaxWidth) {
    // Without a positive width no piece could ever fit, so the text is left as it is.
    if (MaxWidth <= 0 || Canvas->TextWidth(Text) <= MaxWidth) return;
    auto isBreak = [](char c) { return c == ' ' || c == CR || c == LF; };
    String out;
    out.reserve(Text.size() + 16);
    size_t i = 0;
    while (i < Text.size()) {
        if (isBreak(Text[i])) {
            out += Text[i++];
            continue;
        }
        size_t end = i;
        while (end < Text.size() && !isBreak(Text[end])) ++end;
        // Cut pieces off the front of the word while the rest is too wide.
        while (Canvas->TextWidth(Text.substr(i, end - i)) > MaxWidth) {
            std::vector<size_t> ends;  // byte ends of the word's characters
            // The bound by end keeps a cut-off UTF-8 sequence from reaching past the word.
            for (size_t k = i; k < end; k += static_cast<size_t>(std::max(1, Utf8CharSize(Text, k))))
                ends.push_back(std::min(end, k + static_cast<size_t>(std::max(1, Utf8CharSize(Text, k)))));
            // the longest run of characters that fits, and never less than one
            size_t lo = 1, hi = ends.size();
            // Binary search over character counts. Rounding mid up makes lo = mid advance when
            // only two candidates remain. Ten characters of 10 in a width of 35: mid 6 is too
            // wide, 3 fits, 4 is too wide, so 3 are taken.
            while (lo < hi) {
                const size_t mid = (lo + hi + 1) / 2;
                if (Canvas->TextWidth(Text.substr(i, ends[mid - 1] - i)) <= MaxWidth) lo = mid;
                else hi = mid - 1;
            }
            out.append(Text, i, ends[lo - 1] - i);
            out += CR;
            // Moves on by at least one character, so the loop ends even when a single character is
            // wider than MaxWidth.
            i = ends[lo - 1];
        }
        out.append(Text, i, end - i);
        i = end;
    }
    Text = std::move(out);
}

int CountTextLines(const String& Text) {
    // Empty text is one line, and a trailing break opens another empty one: "a\r\nb" and "a\r"
    // both give 2.
    int lines = 1;
    for (size_t i = 0; i < Text.size(); ++i) {
        if (Text[i] == CR) ++lines;
        else if (Text[i] == LF && (i == 0 || Text[i - 1] != CR)) ++lines;
    }
    return lines;
}

void CutFirstLine(String& Text, String& Line) {
    const size_t brk = Text.find_first_of("\r\n");
    if (brk == String::npos) {
        Line = std::move(Text);
        // A moved-from string has unspecified content; MaxLineWidth needs it empty to end its
        // loop.
        Text.clear();
        return;
    }
    Line = Text.substr(0, brk);
    size_t next = brk + 1;
    if (Text[brk] == CR && next < Text.size() && Text[next] == LF) ++next;
    Text.erase(0, next);
}

int MaxLineWidth(const String& Text, TCanvas* Canvas) {
    String rest = Text;
    int widest = 0;
    while (!rest.empty()) {
        String line;
        CutFirstLine(rest, line);
        widest = std::max(widest, Canvas->TextWidth(line));
    }
    return widest;
}

TRect MirrorRectForCanvas(TCanvas* Canvas, const TRect& Rect) {
    if (!IsRightToLeftCanvas(Canvas)) return Rect;
    // Left and right swapped give a negative width, which cancels the canvas's own mirroring in
    // CopyRect, so the bitmap appears as it was drawn.
    return TRect(Rect.Right, Rect.Top, Rect.Left, Rect.Bottom);
}

// --- pictures ---------------------------------------------------------------------------------
TRect CalcImageRect(TImageDraw ImageDraw, int PictureWidth, int PictureHeight, int Width, int Height,
                    TAlignment Alignment, TVAlignment VAlignment, int ImageOffsetX, int ImageOffsetY) {
    if (ImageDraw == idScaled || ImageDraw == idStretch) {
        // In these two modes the offsets are margins on both sides, not a shift.
        TRect t(ImageOffsetX, ImageOffsetY, Width - ImageOffsetX, Height - ImageOffsetY);
        if (ImageDraw == idStretch || PictureWidth <= 0 || PictureHeight <= 0) return t;
        const int w = t.Width(), h = t.Height();
        const double sx = double(w) / PictureWidth, sy = double(h) / PictureHeight;
        // The smaller factor wins and the other direction is centred. A 100 x 50 picture in a 60 x
        // 60 cell with offsets of 5 has 50 x 50 of room: factor 0.5, height 25, top 5 + 12 = 17,
        // bottom 42.
        if (sx <= sy) {
            const int nh = static_cast<int>(sx * PictureHeight);
            t.Top += (h - nh) / 2;
            t.Bottom = t.Top + nh;
        } else {
            const int nw = static_cast<int>(sy * PictureWidth);
            t.Left += (w - nw) / 2;
            t.Right = t.Left + nw;
        }
        return t;
    }
    int x, y;
    switch (Alignment) {
        // The offset moves the picture inward from the right edge, but to the right when centred:
        // width 100, picture 40 and offset 3 give x = 57 and x = 33. A picture wider than the cell
        // can start at a negative x.
        case taRightJustify: x = Width - PictureWidth - ImageOffsetX; break;
        case taCenter: x = (Width - PictureWidth) / 2 + ImageOffsetX; break;
        default: x = ImageOffsetX; break;
    }
    switch (VAlignment) {
        case tvBottomJustify: y = Height - PictureHeight - ImageOffsetY; break;
        case tvCenter: y = (Height - PictureHeight) / 2 + ImageOffsetY; break;
        default: y = ImageOffsetY; break;
    }
    return TRect(x, y, x + PictureWidth, y + PictureHeight);
}

void TileGraphic(TCanvas* Canvas, const TRect& Rect, TGraphic* Graphic, int OriginX, int OriginY, int ImageOffsetX,
                 int ImageOffsetY) {
    const int gw = Graphic->GetWidth(), gh = Graphic->GetHeight();
    if (gw <= 0 || gh <= 0) return;
    // Distance from Rect's coordinates to the tile pattern's. The extra gw matters because
    // division truncates: with width 16, origin 0 and offset 3 the shift is 13 and tiles start at
    // -13 and 3; a shift of -3 would start at 3 and leave a gap.
    const int xs = OriginX + gw - TruncMod(ImageOffsetX, gw);
    const int ys = OriginY + gh - TruncMod(ImageOffsetY, gh);
    HDC dc = Canvas->GetHandle();
    const int saved = SaveDC(dc);
    ScopeExit restore([dc, saved] { RestoreDC(dc, saved); });
    // The outer tiles usually stick out of Rect. Saving and restoring the device context keeps
    // this clip from affecting later drawing.
    IntersectClipRect(dc, Rect.Left, Rect.Top, Rect.Right, Rect.Bottom);
    for (int y = TruncDiv(Rect.Top + ys, gh) * gh; y < Rect.Bottom + ys; y += gh)
        for (int x = TruncDiv(Rect.Left + xs, gw) * gw; x < Rect.Right + xs; x += gw) Canvas->Draw(x - xs, y - ys, Graphic);
}

int TileOriginX(TCanvas* Canvas, const TRect& Rect, int GraphicWidth) {
    if (!IsRightToLeftCanvas(Canvas)) return Rect.Left;
    // The unmirrored buffer starts at the cell's logical right edge. For Right 100 and width 16
    // the origin is 12, which puts a tile edge 4 pixels in, at logical 96, a multiple of 16, so
    // neighbouring cells join.
    return GraphicWidth - TruncMod(Rect.Right, GraphicWidth);
}

void DrawCellImage(TCanvas* Canvas, const TRect& Rect, TPersistent* Image, TAlignment Alignment, bool RightToLeft,
                   TVAlignment VAlignment, TImageDraw ImageDraw, int ImageOffsetX, int ImageOffsetY, bool QuickDraw,
                   bool Transparent) {
    const int w = Rect.Width(), h = Rect.Height();
    if (w <= 0 || h <= 0) return;
    // The buffer is laid out as the cell will look, so the mirrored alignment has to be resolved
    // before the mode rewriting below.
    if (IsRightToLeftCanvas(Canvas) && RightToLeft) ChangeBiDiModeAlignment(Alignment);
    TPicture picture;
    if (auto* field = dynamic_cast<TField*>(Image)) AssignFieldPicture(picture, field);
    else picture.Assign(Image);
    TGraphic* graphic = picture.GetGraphic();
    if (auto* bmp = dynamic_cast<TBitmap*>(graphic)) bmp->SetIgnorePalette(QuickDraw);
    if (graphic) graphic->SetTransparent(Transparent);
    // Centred directions have no opposite and stay centred. Both rewritten modes then go on as
    // idAlignment.
    if (ImageDraw == idOpposite) {
        if (Alignment == taLeftJustify) Alignment = taRightJustify;
        else if (Alignment == taRightJustify) Alignment = taLeftJustify;
        if (VAlignment == tvTopJustify) VAlignment = tvBottomJustify;
        else if (VAlignment == tvBottomJustify) VAlignment = tvTopJustify;
        ImageDraw = idAlignment;
    } else if (ImageDraw == idCenter) {
        Alignment = taCenter;
        VAlignment = tvCenter;
        ImageDraw = idAlignment;
    }
    TBitmap buffer(w, h);
    TCanvas* bc = buffer.GetCanvas();
    const TRect whole(0, 0, w, h);
    // The background is filled even without a usable graphic, so the final copy covers the whole
    // cell.
    bc->GetBrush()->SetColor(Canvas->GetBrush()->GetColor());
    bc->FillRect(whole);
    if (graphic && !graphic->GetEmpty()) {
        const int gw = graphic->GetWidth();
        switch (ImageDraw) {
            case idAlignment:
            case idScaled:
            case idStretch:
                // For idAlignment the rectangle has the picture's own size, so nothing is
                // stretched.
                bc->StretchDraw(CalcImageRect(ImageDraw, gw, graphic->GetHeight(), w, h, Alignment, VAlignment,
                                              ImageOffsetX, ImageOffsetY),
                                graphic);
                break;
            // The tile modes differ only in their origins: whole and 0 restart the pattern in each
            // cell, Rect and Rect.Top carry it on across cells. idTileCol therefore runs on
            // vertically only, idTileRow horizontally only.
            case idTileCell:
                TileGraphic(bc, whole, graphic, TileOriginX(Canvas, whole, gw), 0, ImageOffsetX, ImageOffsetY);
                break;
            case idTileGrid:
                TileGraphic(bc, whole, graphic, TileOriginX(Canvas, Rect, gw), Rect.Top, ImageOffsetX, ImageOffsetY);
                break;
            case idTileCol:
                TileGraphic(bc, whole, graphic, TileOriginX(Canvas, whole, gw), Rect.Top, ImageOffsetX, ImageOffsetY);
                break;
            case idTileRow:
                TileGraphic(bc, whole, graphic, TileOriginX(Canvas, Rect, gw), 0, ImageOffsetX, ImageOffsetY);
                break;
            default: break;
        }
    }
    Canvas->CopyRect(MirrorRectForCanvas(Canvas, Rect), bc, whole);
}

void DrawImageListImage(TCustomImageList* Images, TCanvas* Canvas, const TRect& ClipRect, int X, int Y, int Index,
                        bool MayMirror) {
    if (!Images) return;
    HDC dc = Canvas->GetHandle();
    const int saved = SaveDC(dc);
    // Restores the caller's clipping on every way out, including the early return for an empty
    // clip rectangle.
    ScopeExit restore([dc, saved] { RestoreDC(dc, saved); });
    IntersectClipRect(dc, ClipRect.Left, ClipRect.Top, ClipRect.Right, ClipRect.Bottom);
    if (!IsRightToLeftCanvas(Canvas)) {
        Images->Draw(Canvas, X, Y, Index, true);
    } else if (MayMirror) {
        Images->Draw(Canvas, X + 1, Y, Index, true);
    } else {
        const int w = ClipRect.Width(), h = ClipRect.Height();
        if (w <= 0 || h <= 0) return;
        TBitmap temp(w, h);
        TCanvas* tc = temp.GetCanvas();
        tc->GetBrush()->SetColor(Canvas->GetBrush()->GetColor());
        tc->FillRect(TRect(0, 0, w, h));
        // Positions become relative to the bitmap: X 105 with ClipRect.Left 100 draws at 5,
        // counted from the visible left edge after the unmirrored copy.
        Images->Draw(tc, X - ClipRect.Left, Y - ClipRect.Top, Index, true);
        Canvas->CopyRect(MirrorRectForCanvas(Canvas, ClipRect), tc, TRect(0, 0, w, h));
    }
}

}  // namespace vesk
