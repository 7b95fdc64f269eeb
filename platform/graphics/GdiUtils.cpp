// GDI-style drawing routines on a device context.
//   DrawText → SplitLines (breaks, prefixes, tabs) → WrapLine (DT_WORDBREAK) → Ellipsize
//            → per line: horizontal alignment → raster::Text (clipped to the rectangle)
//   DrawEdge → EdgeColours → DrawEdgeLine (outer, then inner) → BF_MIDDLE fill
//   DrawFrameControl → push/check/radio buttons or scroll buttons with an arrow glyph
#include <algorithm>

#include "platform/graphics/DeviceContext.h"
#include "platform/graphics/GraphicsBackend.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

namespace {

// One output line as DrawText hands it to raster::Text: Text has its prefixes already removed, and
// Underline counts bytes in that stripped Text, with -1 for no underline.
struct TLine {
    String Text;
    Integer Underline = -1;  // byte index of the character after a prefix '&'
};

// Removes prefix characters: "&&" is "&", "&x" underlines x.
TLine StripPrefix(const String& s) {
    // "Save &As" gives "Save As" with Underline 5, while "A&&B" gives "A&B" with -1. A lone '&' at
    // the very end has nothing to mark and stays in the text.
    TLine line;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '&' && i + 1 < s.size()) {
            ++i;
            // The size is read before the character is appended, so it is that character's own
            // byte index. Only the first prefix counts; later ones are removed without moving the
            // underline.
            if (s[i] != '&' && line.Underline < 0) line.Underline = static_cast<Integer>(line.Text.size());
        }
        line.Text += s[i];
    }
    return line;
}

// Replaces each tab with enough spaces to reach the next multiple of tabWidth, measured in pixels
// from the start of the paragraph. tabWidth must not be zero, because it is a divisor.
String ExpandTabs(const String& s, HFONT font, Integer tabWidth) {
    if (s.find('\t') == String::npos) return s;
    const Integer space = std::max(1, backend::TextWidth(font, " "));
    String out;
    for (char c : s) {
        if (c != '\t') {
            out += c;
            continue;
        }
        const Integer w = backend::TextWidth(font, out);
        // Text that already ends exactly on a stop moves on a full one: with tabWidth 56, w = 50
        // gives 56 and w = 56 gives 112.
        const Integer next = (w / tabWidth + 1) * tabWidth;
        // Rounds up to whole spaces, so the text may pass the stop by less than one space: a gap
        // of 6 with 4-pixel spaces takes (6 + 3) / 4 = 2 spaces.
        out.append(static_cast<size_t>(std::max(1, (next - w + space - 1) / space)), ' ');
    }
    return out;
}

// Breaks a paragraph at spaces so that each line fits width; a word wider than the width
// stays whole on its own line.
void WrapLine(const String& para, HFONT font, Integer width, std::vector<String>& out) {
    size_t start = 0;
    while (true) {
        // The rest fits, so it is the last line. An empty paragraph also ends up as one empty
        // line, which keeps blank lines in the output.
        if (backend::TextWidth(font, para.substr(start)) <= width) {
            out.push_back(para.substr(start));
            return;
        }
        // Finds the last space whose preceding text still fits. The space itself is not measured,
        // so a word may end exactly at the width.
        size_t lastBreak = String::npos;
        for (size_t i = start; i < para.size(); ++i) {
            if (para[i] != ' ') continue;
            if (backend::TextWidth(font, para.substr(start, i - start)) > width) break;
            lastBreak = i;
        }
        if (lastBreak == String::npos) {  // first word too wide: it ends at the next space
            lastBreak = para.find(' ', start);
            if (lastBreak == String::npos) {
                out.push_back(para.substr(start));
                return;
            }
        }
        out.push_back(para.substr(start, lastBreak - start));
        // Skips the break space and any that follow, so the next line starts with a word. Moving
        // past lastBreak also guarantees that the loop advances, and trailing spaces add no extra
        // line.
        start = lastBreak + 1;
        while (start < para.size() && para[start] == ' ') ++start;
        if (start >= para.size()) return;
    }
}

// Shortens text to whole characters followed by "..." so that it fits width.
String Ellipsize(const String& s, HFONT font, Integer width, bool rtl) {
    if (backend::TextWidth(font, s, rtl) <= width) return s;
    size_t end = s.size();
    // Drops one character at a time from the end and measures again with the dots included. Bytes
    // of the form 10xxxxxx continue a UTF-8 character, so stepping back over them never cuts one
    // in half.
    while (end > 0) {
        // step back one whole UTF-8 character
        do --end;
        while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80);
        const String t = s.substr(0, end) + "...";
        if (backend::TextWidth(font, t, rtl) <= width) return t;
    }
    // Reached when even the dots are too wide; they are returned anyway, so the result can exceed
    // width.
    return "...";
}

}  // namespace

// Lays the text out and returns its total height, or 0 for a null dc. The incoming width of r
// controls wrapping and ellipses, even with DT_CALCRECT, which then overwrites Right and Bottom
// and draws nothing.
Integer DrawText(HDC dc, const String& text, TRect& r, Cardinal format) {
    if (!dc) return 0;
    const HFONT font = dc->CurrentFont();
    const TTextMetric tm = backend::FontMetrics(font);
    const Integer lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
    const bool rtl = (format & DT_RTLREADING) != 0;
    const Integer width = r.Width();

    // Paragraphs
    std::vector<String> paras;
    // Line breaks are dropped, not replaced by spaces: "a\r\nb" becomes "ab".
    if (format & DT_SINGLELINE) {
        String s;
        for (char c : text)
            if (c != '\r' && c != '\n') s += c;
        paras.push_back(s);
    } else {
        String cur;
        for (size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            if (c == '\r' || c == '\n') {
                paras.push_back(cur);
                cur.clear();
                // Treats CR LF as one break; without the skip, the LF would add an empty
                // paragraph.
                if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            } else {
                cur += c;
            }
        }
        // Pushed even when empty, so "a\n" makes two lines and an empty text still has the height
        // of one.
        paras.push_back(cur);
    }

    std::vector<TLine> lines;
    // Tab stops lie eight average characters apart. The lower bound of 1 protects the division in
    // ExpandTabs.
    const Integer tabWidth = std::max(1, 8 * tm.tmAveCharWidth);
    for (const String& p : paras) {
        String para = (format & DT_EXPANDTABS) ? ExpandTabs(p, font, tabWidth) : p;
        std::vector<String> pieces;
        if ((format & DT_WORDBREAK) && !(format & DT_SINGLELINE)) WrapLine(para, font, width, pieces);
        else pieces.push_back(para);
        for (const String& piece : pieces) {
            // Prefixes are stripped after wrapping, so Underline is relative to the piece it
            // belongs to.
            TLine line = (format & DT_NOPREFIX) ? TLine{piece, -1} : StripPrefix(piece);
            // All three flags act alike here: each line that is too wide is cut at its end.
            if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS | DT_PATH_ELLIPSIS)) {
                const String e = Ellipsize(line.Text, font, width, rtl);
                if (e != line.Text) {
                    line.Text = e;
                    // Drops the underline if its character was cut away. "Fi..." has size 5, so
                    // indexes from 2 upwards fall on the dots or beyond, while 0 and 1 remain
                    // valid.
                    if (line.Underline >= static_cast<Integer>(e.size()) - 3) line.Underline = -1;
                }
            }
            lines.push_back(line);
        }
    }

    const Integer total = lineHeight * static_cast<Integer>(lines.size());
    if (format & DT_CALCRECT) {
        Integer maxW = 0;
        for (const TLine& l : lines) maxW = std::max(maxW, backend::TextWidth(font, l.Text, rtl));
        r.Right = r.Left + maxW;
        r.Bottom = r.Top + total;
        return total;
    }

    Integer y = r.Top;
    if (format & DT_SINGLELINE) {
        // Vertical alignment applies to single-line text only. A line taller than r gives a
        // negative offset and overhangs: height 10 with lineHeight 16 starts 3 pixels above Top.
        if (format & DT_VCENTER) y = r.Top + (r.Height() - lineHeight) / 2;
        else if (format & DT_BOTTOM) y = r.Bottom - lineHeight;
    }
    const Integer options = ((format & DT_NOCLIP) ? 0 : ETO_CLIPPED) | (rtl ? ETO_RTLREADING : 0);
    for (const TLine& l : lines) {
        const Integer w = backend::TextWidth(font, l.Text, rtl);
        Integer x = r.Left;
        // DT_CENTER wins when DT_RIGHT is also set. DT_RTLREADING affects measuring and the
        // drawing options, but not which side the line is aligned to.
        if (format & DT_CENTER) x = r.Left + (width - w) / 2;
        else if (format & DT_RIGHT) x = r.Right - w;
        raster::Text(*dc, x, y, options, &r, l.Text, l.Underline);
        y += lineHeight;
    }
    return total;
}

Integer DrawText(TCanvas* canvas, const String& text, TRect& r, Cardinal format) {
    return canvas ? DrawText(canvas->GetHandle(), text, r, format) : 0;
}

// --- Edges -----------------------------------------------------------------------------------
namespace {

struct TEdgeColours {
    TColor TopLeft, BottomRight;
};

// BF_MONO takes precedence over BF_FLAT, and both ignore raised. Otherwise BF_SOFT exchanges the
// top-left colours of the outer and inner lines and leaves the bottom-right ones alone.
TEdgeColours EdgeColours(bool outer, bool raised, Cardinal flags) {
    if (flags & BF_MONO) return outer ? TEdgeColours{clWindowFrame, clWindowFrame} : TEdgeColours{clWindow, clWindow};
    if (flags & BF_FLAT) return outer ? TEdgeColours{clBtnShadow, clBtnShadow} : TEdgeColours{clBtnFace, clBtnFace};
    const bool soft = (flags & BF_SOFT) != 0;
    if (outer) {
        if (raised) return {soft ? clBtnHighlight : cl3DLight, cl3DDkShadow};
        return {soft ? cl3DDkShadow : clBtnShadow, clBtnHighlight};
    }
    if (raised) return {soft ? cl3DLight : clBtnHighlight, clBtnShadow};
    return {soft ? clBtnShadow : cl3DDkShadow, cl3DLight};
}

// Draws one-pixel lines on the requested sides, then shrinks r past them so that the next call or
// fill starts inside.
void DrawEdgeLine(HDC dc, TRect& r, const TEdgeColours& c, Cardinal flags) {
    if (r.IsEmpty()) return;
    // The right and bottom lines own the corners they share with top and left. For a 10 x 10
    // rectangle with all sides, the left line covers rows 0 to 8 and the bottom line columns 0 to
    // 9.
    const Integer bottomCut = (flags & BF_BOTTOM) ? 1 : 0, rightCut = (flags & BF_RIGHT) ? 1 : 0;
    if (flags & BF_LEFT) FillRect(dc, {r.Left, r.Top, r.Left + 1, r.Bottom - bottomCut}, c.TopLeft);
    if (flags & BF_TOP) FillRect(dc, {r.Left, r.Top, r.Right - rightCut, r.Top + 1}, c.TopLeft);
    if (flags & BF_RIGHT) FillRect(dc, {r.Right - 1, r.Top, r.Right, r.Bottom}, c.BottomRight);
    if (flags & BF_BOTTOM) FillRect(dc, {r.Left, r.Bottom - 1, r.Right, r.Bottom}, c.BottomRight);
    if (flags & BF_LEFT) ++r.Left;
    if (flags & BF_TOP) ++r.Top;
    if (flags & BF_RIGHT) --r.Right;
    if (flags & BF_BOTTOM) --r.Bottom;
}

}  // namespace

bool DrawEdge(HDC dc, TRect& rect, Cardinal edge, Cardinal flags) {
    if (!dc) return false;
    // Works on a copy, since the inner line and the middle fill need the shrunken rectangle, while
    // the caller sees it only with BF_ADJUST.
    TRect r = rect;
    if (edge & BDR_OUTER) DrawEdgeLine(dc, r, EdgeColours(true, (edge & BDR_RAISEDOUTER) != 0, flags), flags);
    if (edge & BDR_INNER) DrawEdgeLine(dc, r, EdgeColours(false, (edge & BDR_RAISEDINNER) != 0, flags), flags);
    if ((flags & BF_MIDDLE) && !r.IsEmpty()) FillRect(dc, r, (flags & (BF_FLAT | BF_MONO)) ? clWindow : clBtnFace);
    if (flags & BF_ADJUST) rect = r;
    return true;
}

// --- Frame controls --------------------------------------------------------------------------
namespace {

// A filled triangle pointing in direction (0 up, 1 down, 2 left, 3 right), centred in r.
void DrawArrow(HDC dc, const TRect& r, Integer direction, TColor colour) {
    const Integer size = std::min(r.Width(), r.Height());
    const Integer h = std::max(2, size / 4);  // rows of the glyph: 1, 3, 5, … pixels
    const bool vertical = direction <= 1;
    const Integer cx = r.Left + r.Width() / 2, cy = r.Top + r.Height() / 2;
    for (Integer i = 0; i < h; ++i) {
        // For up and left the apex is the first row, for down and right the last. A 16-pixel
        // square gives h = 4, so an up arrow has rows of 1, 3, 5 and 7 pixels.
        const Integer row = (direction == 0 || direction == 2) ? i : h - 1 - i;  // apex first
        const Integer half = row;
        if (vertical) {
            const Integer y = cy - h / 2 + i;
            FillRect(dc, {cx - half, y, cx + half + 1, y + 1}, colour);
        } else {
            const Integer x = cx - h / 2 + i;
            FillRect(dc, {x, cy - half, x + 1, cy + half + 1}, colour);
        }
    }
}

void DrawCheckMark(HDC dc, const TRect& box, TColor colour) {
    // 7 x 7 tick: falls for three columns, then rises; three pixels tall.
    const Integer x0 = box.Left + (box.Width() - 7) / 2, y0 = box.Top + (box.Height() - 7) / 2;
    for (Integer dx = 0; dx < 7; ++dx) {
        // The tops run 2, 3, 4, 3, 2, 1, 0; with three pixels per column the tick fills rows 0 to
        // 6.
        const Integer top = dx < 3 ? 2 + dx : 6 - dx;
        FillRect(dc, {x0 + dx, y0 + top, x0 + dx + 1, y0 + top + 3}, colour);
    }
}

}  // namespace

bool DrawFrameControl(HDC dc, const TRect& rect, Cardinal type, Cardinal state) {
    if (!dc) return false;
    const bool pushed = (state & DFCS_PUSHED) != 0, flat = (state & DFCS_FLAT) != 0, mono = (state & DFCS_MONO) != 0;
    const bool inactive = (state & DFCS_INACTIVE) != 0;
    const Cardinal look = (flat ? BF_FLAT : 0) | (mono ? BF_MONO : 0);
    // Draws the edge and fills the face, leaving r as the area inside the edge. Flat buttons use
    // only the outer line.
    auto buttonFace = [&](TRect& r) {
        if (pushed) DrawEdge(dc, r, flat ? BDR_SUNKENOUTER : EDGE_SUNKEN, BF_RECT | BF_ADJUST | look);
        else DrawEdge(dc, r, flat ? BDR_RAISEDOUTER : EDGE_RAISED, BF_RECT | BF_SOFT | BF_ADJUST | look);
        FillRect(dc, r, clBtnFace);
    };
    TRect r = rect;
    if (type == DFC_BUTTON) {
        const Cardinal kind = state & 0x1F;
        if (kind == DFCS_BUTTONPUSH) {
            buttonFace(r);
            return true;
        }
        // Check boxes and radio buttons are square, centred in the rectangle.
        const Integer size = std::min(r.Width(), r.Height());
        TRect box = Bounds(r.Left + (r.Width() - size) / 2, r.Top + (r.Height() - size) / 2, size, size);
        if (kind == DFCS_BUTTONRADIO) {
            // raster::Ellipse takes its pen and brush from the DC, so the whole state is copied
            // here and must be put back before returning.
            const TDCState saved = dc->S;
            dc->S.PenColor = ColorToRGB(clBtnShadow);
            dc->S.PenStyle = psSolid;
            dc->S.PenWidth = 1;
            dc->S.PenMode = pmCopy;
            dc->S.BrushColor = ColorToRGB((inactive || pushed) ? clBtnFace : clWindow);
            dc->S.BrushStyle = bsSolid;
            raster::Ellipse(*dc, box);
            if (state & DFCS_CHECKED) {
                TRect dot = box;
                // Integer division leaves roughly the middle third: size 13 shrinks by 4 on each
                // side to a 5-pixel dot.
                dot.Inflate(-size / 3, -size / 3);
                dc->S.PenColor = dc->S.BrushColor = ColorToRGB(inactive ? clGrayText : clWindowText);
                raster::Ellipse(*dc, dot);
            }
            dc->S = saved;
            return true;
        }
        // Every remaining button kind is drawn as a check box. Both branches leave box inside its
        // border, ready for the fill and the tick.
        if (flat || mono) {
            FrameRect(dc, box, flat ? clBtnShadow : clWindowFrame);
            box.Inflate(-1, -1);
        } else {
            DrawEdge(dc, box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
        }
        FillRect(dc, box, (inactive || pushed) ? clBtnFace : clWindow);
        if (state & DFCS_CHECKED) DrawCheckMark(dc, box, inactive ? clGrayText : clWindowText);
        return true;
    }
    if (type == DFC_SCROLL) {
        buttonFace(r);
        Integer dir = 0;
        switch (state & 0x1F) {
            case DFCS_SCROLLUP: dir = 0; break;
            case DFCS_SCROLLDOWN:
            case DFCS_SCROLLCOMBOBOX: dir = 1; break;
            case DFCS_SCROLLLEFT: dir = 2; break;
            case DFCS_SCROLLRIGHT: dir = 3; break;
            default: dir = 1; break;
        }
        // Starts from rect, not from r, which buttonFace has shrunk; the arrow's size therefore
        // doesn't depend on the edge thickness.
        TRect glyph = rect;
        if (pushed) glyph.Offset(1, 1);
        if (inactive) {
            TRect shadow = glyph;
            shadow.Offset(1, 1);
            // The highlight copy goes first, so the shadow-coloured arrow covers the overlap and
            // only a light rim shows at the lower right.
            DrawArrow(dc, shadow, dir, clBtnHighlight);
            DrawArrow(dc, glyph, dir, clBtnShadow);
        } else {
            DrawArrow(dc, glyph, dir, clBtnText);
        }
        return true;
    }
    // Any other type gets a plain button face and still returns true.
    buttonFace(r);
    return true;
}

bool DrawFocusRect(HDC dc, const TRect& r) {
    if (!dc) return false;
    raster::InvertFocus(*dc, r);
    return true;
}

}  // namespace vesk
