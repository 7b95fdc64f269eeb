// The in-memory line editor: what the in-place editor types into when no display offers a
// native one. Edits mirror a native single-line edit: typed text replaces the selection and
// is cut to the length limit; Left/Right/Home/End move the caret (Shift extends the selection);
// Backspace and Delete remove the selection or one character; nothing changes when read-only.
#include "platform/grids/NativeLineEdit.h"

#include "platform/graphics/Graphics.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

namespace {
// What Copy and Cut put aside for Paste, within the process.
String& Clipboard() {
    // One string is shared by every editor in the process; it is created on first use and starts
    // empty.
    static String text;
    return text;
}
}  // namespace

String TMemoryLineEdit::GetText() const { return Utf8Encode(FText); }

void TMemoryLineEdit::SetText(const String& Text) {
    // Text is held decoded, so the limit, caret and selection count code points, not UTF-8 bytes.
    FText = Utf8Decode(Text);
    if (FMaxLength > 0 && FText.size() > static_cast<size_t>(FMaxLength)) FText.resize(static_cast<size_t>(FMaxLength));
    FAnchor = FCaret = FText.size();
}

// Zero or a negative number means no limit. Text that is too long is cut by passing it back
// through SetText, which also drops the selection and puts the caret at the end.
void TMemoryLineEdit::SetMaxLength(Integer Chars) {
    FMaxLength = std::max(Chars, 0);
    if (FMaxLength > 0 && FText.size() > static_cast<size_t>(FMaxLength)) SetText(GetText());
}

// The anchor goes to the start and the caret to the end, both clamped to the text. With 5
// characters, Start 3 and Length 10 give anchor 3 and caret 5.
void TMemoryLineEdit::SetSelection(Integer Start, Integer Length) {
    const size_t n = FText.size();
    FAnchor = static_cast<size_t>(std::clamp<Integer>(Start, 0, static_cast<Integer>(n)));
    FCaret = static_cast<size_t>(std::clamp<Integer>(Start + std::max(Length, 0), 0, static_cast<Integer>(n)));
}

Integer TMemoryLineEdit::GetSelStart() const { return static_cast<Integer>(SelBegin()); }
Integer TMemoryLineEdit::GetSelLength() const { return static_cast<Integer>(SelEnd() - SelBegin()); }

// Only the upper end is clamped. Pos is unsigned, so a caller stepping left must stop at 0 itself,
// as VK_LEFT does.
void TMemoryLineEdit::MoveCaret(size_t Pos, bool Extend) {
    FCaret = std::min(Pos, FText.size());
    if (!Extend) FAnchor = FCaret;
}

// Checks neither the read-only flag nor the length limit; callers do that first. An empty With
// just deletes the selection.
void TMemoryLineEdit::ReplaceSelection(std::u32string_view With) {
    const size_t begin = SelBegin();
    FText.replace(begin, SelEnd() - begin, With);
    FAnchor = FCaret = begin + With.size();
}

void TMemoryLineEdit::ApplyKey(Word VKey, TShiftState Shift) {
    const bool extend = Shift.Contains(ssShift);
    const bool selected = FAnchor != FCaret;
    switch (VKey) {
    // Without Shift an arrow first collapses the selection to its side.
    case VK_LEFT: MoveCaret(selected && !extend ? SelBegin() : (FCaret > 0 ? FCaret - 1 : 0), extend); break;
    case VK_RIGHT: MoveCaret(selected && !extend ? SelEnd() : FCaret + 1, extend); break;
    case VK_HOME: MoveCaret(0, extend); break;
    case VK_END: MoveCaret(FText.size(), extend); break;
    case VK_DELETE:
        if (FReadOnly) break;
        // Stepping the caret but not the anchor selects the next character for ReplaceSelection to
        // remove. At the end of the text the selection stays empty and nothing changes.
        if (!selected && FCaret < FText.size()) ++FCaret;
        ReplaceSelection({});
        break;
    default: break;
    }
}

void TMemoryLineEdit::Insert(const String& Text) {
    if (FReadOnly) return;
    std::u32string ins = Utf8Decode(Text);
    if (FMaxLength > 0) {
        // Selected characters count as free room because they are about to be replaced: limit 10,
        // 8 characters and 3 selected leave 10 - (8 - 3) = 5.
        const Integer room = FMaxLength - static_cast<Integer>(FText.size() - (SelEnd() - SelBegin()));
        if (room <= 0) return;
        if (static_cast<Integer>(ins.size()) > room) ins.resize(static_cast<size_t>(room));
    }
    ReplaceSelection(ins);
}

void TMemoryLineEdit::Backspace() {
    if (FReadOnly) return;
    if (FAnchor == FCaret) {
        if (FCaret == 0) return;
        FAnchor = FCaret - 1;
    }
    ReplaceSelection({});
}

void TMemoryLineEdit::Copy() {
    if (FAnchor != FCaret) Clipboard() = Utf8Encode(FText.substr(SelBegin(), SelEnd() - SelBegin()));
}

void TMemoryLineEdit::Cut() {
    // A read-only editor leaves the clipboard alone here, though Copy still works on it.
    if (FReadOnly || FAnchor == FCaret) return;
    Copy();
    ReplaceSelection({});
}

// Going through Insert applies the read-only check and the length limit to pasted text too.
void TMemoryLineEdit::Paste() { Insert(Clipboard()); }

// Paint and PressAt both start from this x, so clicks land on the characters as drawn. Centred
// text 40 wide in a rectangle from 10 to 110 starts at 10 + (100 - 40) / 2 = 40.
Integer TMemoryLineEdit::TextOrigin(TCanvas* Canvas, const TRect& TextRect) const {
    if (FAlignment == taLeftJustify) return TextRect.Left;
    const Integer w = Canvas->TextWidth(GetText());
    return FAlignment == taRightJustify ? TextRect.Right - w : TextRect.Left + (TextRect.Width() - w) / 2;
}

void TMemoryLineEdit::Paint(TCanvas* Canvas, const TRect& TextRect, bool Focused) {
    const String before = Utf8Encode(FText.substr(0, SelBegin()));
    const String sel = Utf8Encode(FText.substr(SelBegin(), SelEnd() - SelBegin()));
    const String after = Utf8Encode(FText.substr(SelEnd()));
    const TRect& tr = TextRect;
    const Integer y = tr.Top;
    Integer x = TextOrigin(Canvas, tr);
    Canvas->GetBrush()->SetStyle(bsClear);
    Canvas->TextRect(tr, x, y, before);
    x += Canvas->TextWidth(before);
    const Integer caretX = x;
    if (!sel.empty()) {
        const Integer w = Canvas->TextWidth(sel);
        Canvas->GetBrush()->SetStyle(bsSolid);
        Canvas->GetBrush()->SetColor(clHighlight);
        const TColor old = Canvas->GetFont()->GetColor();
        Canvas->GetFont()->SetColor(clHighlightText);
        // The rectangle is narrowed to the selection so the highlight covers nothing else, while x
        // stays the true start so the characters keep their place.
        Canvas->TextRect(TRect(std::max(x, tr.Left), tr.Top, std::min(x + w, tr.Right), tr.Bottom), x, y, sel);
        Canvas->GetFont()->SetColor(old);
        Canvas->GetBrush()->SetStyle(bsClear);
        x += w;
    }
    Canvas->TextRect(TRect(std::clamp(x, tr.Left, tr.Right), tr.Top, tr.Right, tr.Bottom), x, y, after);
    // The caret is filled with this brush, so it must be solid again after the clear style used
    // for the text.
    Canvas->GetBrush()->SetStyle(bsSolid);
    if (Focused && sel.empty()) {
        Canvas->GetBrush()->SetColor(Canvas->GetFont()->GetColor());
        Canvas->FillRect(TRect(caretX, tr.Top, caretX + 1, std::min(tr.Top + Canvas->TextHeight("Wg"), tr.Bottom)));
    }
}

void TMemoryLineEdit::PressAt(TCanvas* Canvas, const TRect& TextRect, TPoint Pos) {
    const Integer x = Pos.X - TextOrigin(Canvas, TextRect);
    size_t pos = FText.size();
    Integer before = 0;
    for (size_t i = 0; i < FText.size(); ++i) {
        // Measures the whole prefix, as Paint does for the text before the caret, rather than
        // adding up single characters.
        const Integer after = Canvas->TextWidth(Utf8Encode(FText.substr(0, i + 1)));
        // The nearer edge of a character wins. With prefix widths 10 and 20, x = 14 passes the
        // first midpoint, 5, but not the second, 15, so the caret goes to 1; x = 16 leaves it at
        // the end, 2.
        if (x < (before + after) / 2) {
            pos = i;
            break;
        }
        before = after;
    }
    MoveCaret(pos, false);
}

}  // namespace vesk
