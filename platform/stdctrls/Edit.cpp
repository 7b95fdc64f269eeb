// Edits and memos.
//
//   a key in the native editor → NativeKey → WM_KEYDOWN and WM_CHAR through the control's
//   messages (OnKeyDown/KeyDown, Tab to the form, OnKeyPress/KeyPress, AcceptChar); only a key
//   that reaches DefaultHandler unchanged is applied by the native editor
//   the native editor changed the text → NativeChanged → the control's text → Change → OnChange
//   SetText / Lines → CMTextChanged → the native editor's text → Change
//   without a native editor DefaultHandler edits the control's own copy of the text
#include "platform/stdctrls/Edit.h"

#include "platform/controls/ControlPublish.h"
#include "platform/graphics/GdiUtils.h"
#include "platform/rtl/ResStrings.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

VESK_IMPLEMENT_CLASS(TCustomEdit);
VESK_IMPLEMENT_CLASS(TEdit);
VESK_IMPLEMENT_CLASS(TMemoStrings);
VESK_IMPLEMENT_CLASS(TMemo);

namespace {
TNativeEditFactory& Factory() {
    // Built on first use, so a factory can be set during static initialisation in another source
    // file without depending on the order.
    static TNativeEditFactory factory;
    return factory;
}
}  // namespace

// Hands back the factory that was set before, so a caller can put it back later. An empty one
// turns native editors off for edits created afterwards.
TNativeEditFactory SetNativeEditFactory(TNativeEditFactory F) {
    TNativeEditFactory previous = std::move(Factory());
    Factory() = std::move(F);
    return previous;
}

std::unique_ptr<TNativeEdit> CreateNativeEdit(HWND Host, bool MultiLine, TNativeEditEvents Events) {
    // With no factory the result is null, and the edit then works on its own copy of the text.
    return Factory() ? Factory()(Host, MultiLine, std::move(Events)) : nullptr;
}

// --- TCustomEdit -----------------------------------------------------------------------------

TCustomEdit::TCustomEdit(TComponent* AOwner) : TCustomControl(AOwner) {
    FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks};
    FColor = clWindow;
    FTabStop = true;
    FWidth = 121;
    FHeight = 21;
}

// Released while the other members still exist, because the callbacks given to the editor hold
// this and use them.
TCustomEdit::~TCustomEdit() { FNative.reset(); }

void TCustomEdit::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    if (FBorderStyle == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomEdit::CreateWnd() {
    TCustomControl::CreateWnd();
    // Comes after the base call, because the editor needs the window handle as its host.
    NativeNeeded();
}

void TCustomEdit::DestroyWnd() {
    if (FNative) {
        // The live selection is in the editor, so it is saved before the editor goes;
        // ApplyNativeState sets it again in the next one. The text needs no saving, as FText holds
        // it.
        FSelStart = GetSelStart();
        FSelLength = GetSelLength();
        FNative.reset();
    }
    TCustomControl::DestroyWnd();
}

// May be called repeatedly: it does nothing once there is an editor or while there is no window.
void TCustomEdit::NativeNeeded() {
    if (FNative || !HandleAllocated()) return;
    TNativeEditEvents events;
    events.Key = [this](Word vk, TShiftState shift, const String& text) { return NativeKey(vk, shift, text); };
    events.Changed = [this] { NativeChanged(); };
    FNative = CreateNativeEdit(GetHandle(), MultiLine(), std::move(events));
    ApplyNativeState();
}

// Copies the control's whole state into the editor. Subclasses extend it with settings of their
// own, and it also runs after a font change.
void TCustomEdit::ApplyNativeState() {
    if (!FNative) return;
    // While the counter is above zero, NativeChanged ignores what the editor reports, so this copy
    // is not taken for typing. It is a counter rather than a flag because such sections can nest,
    // and ScopeExit lowers it even on an exception.
    ++FSyncing;
    ScopeExit done([this] { --FSyncing; });
    FNative->SetText(ToNative(FText));
    FNative->SetReadOnly(FReadOnly);
    FNative->SetMaxLength(FMaxLength);
    FNative->SetFont(FFont.get());
    FNative->SetColors(FColor, FEnabled ? FFont->GetColor() : clGrayText);
    FNative->SetTextRect(TextRect());
    // Follows SetText, because a position only makes sense in the text it was counted in.
    SetNativeSelection(FSelStart, FSelLength);
}

TRect TCustomEdit::TextRect() {
    TRect r = GetClientRect();
    r.Inflate(-1, -1);
    return r;
}

void TCustomEdit::SetReadOnly(bool v) {
    if (FReadOnly == v) return;
    FReadOnly = v;
    if (FNative) FNative->SetReadOnly(v);
}

// Zero means no limit and negative values are ignored. Text that is already longer is not cut
// here.
void TCustomEdit::SetMaxLength(Integer v) {
    if (v < 0 || FMaxLength == v) return;
    FMaxLength = v;
    if (FNative) FNative->SetMaxLength(v);
}

void TCustomEdit::SetBorderStyle(TBorderStyle v) {
    if (FBorderStyle == v) return;
    FBorderStyle = v;
    // The border is an extended window style set in CreateParams, so it takes a new window to
    // change it.
    RecreateWnd();
}

// With an editor its own selection counts, and FSelStart may be out of date. Methods that work on
// the fields load them from here first.
Integer TCustomEdit::GetSelStart() const { return FNative ? FromNativePos(FNative->GetSelStart()) : FSelStart; }

Integer TCustomEdit::GetSelLength() const {
    if (!FNative) return FSelLength;
    const Integer start = FNative->GetSelStart();
    // Converts both ends and subtracts, because a line break can be one character in the editor
    // and two in FText. In a memo holding "ab\r\ncd" the native start 1 and length 3 become 1 and
    // 5, a length of 4.
    return FromNativePos(start + FNative->GetSelLength()) - FromNativePos(start);
}

void TCustomEdit::SetNativeSelection(Integer Start, Integer Length) {
    if (!FNative) return;
    const Integer start = ToNativePos(Start);
    FNative->SetSelection(start, ToNativePos(Start + Length) - start);
}

void TCustomEdit::SetSelStart(Integer v) {
    // Positions count code points, not UTF-8 bytes. A value out of range moves to the nearest end,
    // so callers may pass -1 or one past the text.
    FSelStart = std::clamp(v, 0, Utf8Length(FText));
    FSelLength = 0;
    SetNativeSelection(FSelStart, 0);
    Invalidate();
}

void TCustomEdit::SetSelLength(Integer v) {
    FSelStart = GetSelStart();
    // Cut to what follows the start: in a text of 5 with start 3, a length of 10 becomes 2.
    FSelLength = std::clamp(v, 0, Utf8Length(FText) - FSelStart);
    SetNativeSelection(FSelStart, FSelLength);
    Invalidate();
}

// Utf8Copy counts from 1, the selection from 0.
String TCustomEdit::GetSelText() const { return Utf8Copy(FText, GetSelStart() + 1, GetSelLength()); }

void TCustomEdit::SetSelText(const String& v) {
    // ReplaceSelection works on the two fields, so they take the live selection first.
    FSelStart = GetSelStart();
    FSelLength = GetSelLength();
    ReplaceSelection(Utf8Decode(v));
}

void TCustomEdit::SelectAll() {
    FSelStart = 0;
    FSelLength = Utf8Length(FText);
    SetNativeSelection(0, FSelLength);
    Invalidate();
}

// The clipboard works only through a native editor; without one this, cutting and pasting do
// nothing. The two that change text also respect FReadOnly.
void TCustomEdit::CopyToClipboard() {
    if (FNative) FNative->Copy();
}

void TCustomEdit::CutToClipboard() {
    if (FNative && !FReadOnly) FNative->Cut();
}

void TCustomEdit::PasteFromClipboard() {
    if (FNative && !FReadOnly) FNative->Paste();
}

// Replaces the selection held in FSelStart and FSelLength, and leaves the caret after the inserted
// text. It works on decoded text, so a replacement cannot split a UTF-8 sequence.
void TCustomEdit::ReplaceSelection(const std::u32string& Text) {
    std::u32string all = Utf8Decode(FText);
    const auto start = static_cast<size_t>(std::clamp<Integer>(FSelStart, 0, static_cast<Integer>(all.size())));
    const auto len = static_cast<size_t>(std::clamp<Integer>(FSelLength, 0, static_cast<Integer>(all.size() - start)));
    std::u32string ins = Text;
    if (FMaxLength > 0 && !MultiLine()) {
        // The selected part frees its room. With a limit of 5, a text of 4 and 2 of them selected,
        // room is 5 - (4 - 2) = 3, so a paste of 4 loses its last character. Text already over the
        // limit makes room negative, and the clamp turns that into nothing inserted.
        const Integer room = FMaxLength - static_cast<Integer>(all.size() - len);
        ins.resize(static_cast<size_t>(std::clamp<Integer>(room, 0, static_cast<Integer>(ins.size()))));
    }
    all.replace(start, len, ins);
    // The caret and FModified are set before SetText, so that an OnChange handler already finds
    // the new values.
    FSelStart = static_cast<Integer>(start + ins.size());
    FSelLength = 0;
    FModified = true;
    SetText(Utf8Encode(all));
    // SetText gives the editor a whole new text, so the caret has to be placed again afterwards.
    SetNativeSelection(FSelStart, 0);
}

bool TCustomEdit::AcceptChar(TKeyChar& Key) { return Key >= 32 && Key != 127; }

void TCustomEdit::Change() {
    if (OnChange) OnChange(this);
}

// Tells the native editor whether to apply a key itself. The key first goes through the control's
// window as ordinary messages, and DefaultHandler sets FKeyPassed or FCharPassed if nothing on the
// way used it up.
bool TCustomEdit::NativeKey(Word VKey, TShiftState Shift, const String& Text) {
    if (!HandleAllocated()) return false;
    const bool alt = Shift.Contains(ssAlt);
    // The low bits are a repeat count of 1; bit 29 says that Alt is down, as in a real key
    // message.
    const LPARAM keyData = 1 | (alt ? (LPARAM(1) << 29) : 0);
    TRestoreGuard<bool> inKey(FInNativeKey, true);
    // A VKey of 0 means text without a key, so there is no key message that could be refused.
    FKeyPassed = VKey == 0;
    if (VKey != 0) SendMessage(GetHandle(), alt ? WM_SYSKEYDOWN : WM_KEYDOWN, VKey, keyData);
    if (!FKeyPassed) return false;
    bool passed = true;
    for (char32_t ch : Utf8Decode(Text)) {
        FCharPassed = false;
        // A handler may have destroyed the window during the message before.
        if (!HandleAllocated()) return false;
        SendMessage(GetHandle(), WM_CHAR, static_cast<WPARAM>(ch), keyData);
        // The editor applies the text as a whole, so one refused character refuses all of it.
        passed = passed && FCharPassed;
    }
    return passed && !FReadOnly;
}

void TCustomEdit::NativeChanged() {
    // Changes that the control itself made in the editor end here.
    if (FSyncing > 0 || !FNative) return;
    // Keeps CMTextChanged from writing the same text back into the editor it came from. Change is
    // still called, so OnChange is raised for typing.
    ++FSyncing;
    ScopeExit done([this] { --FSyncing; });
    FModified = true;
    SetText(FromNative(FNative->GetText()));
}

void TCustomEdit::DefaultHandler(TMessage& Message) {
    // True only while NativeKey is sending. The same message from elsewhere is applied to the text
    // here, even when there is an editor.
    const bool fromNative = FNative && FInNativeKey;
    if (Message.Msg == WM_CHAR) {
        auto ch = static_cast<TKeyChar>(Message.WParam);
        if (fromNative) {
            // The native editor types it, as long as the control let it through unchanged.
            TKeyChar typed = ch;
            // Control characters such as Backspace pass without being asked about. A character
            // that AcceptChar alters does not pass, or the editor would type the unaltered one.
            FCharPassed = ch < 32 || ch == 127 || (AcceptChar(typed) && typed == ch);
            if (ch >= 32 && typed != ch && typed != 0 && !FReadOnly) ReplaceSelection(std::u32string(1, typed));
            return;
        }
        // A character sent as a message edits the text here (and so the native editor's).
        if (FReadOnly) return;
        FSelStart = GetSelStart();
        FSelLength = GetSelLength();
        if (ch == 8) {
            // Backspace without a selection selects the character before the caret and then
            // deletes it like any selection; at position 0 there is nothing to select.
            if (FSelLength == 0 && FSelStart > 0) {
                --FSelStart;
                FSelLength = 1;
            }
            ReplaceSelection(U"");
        } else if (AcceptChar(ch)) {
            // A return gets this far only if AcceptChar allows it, as TMemo does with
            // FWantReturns; the text stores it as two characters.
            ReplaceSelection(ch == U'\r' ? std::u32string(U"\r\n") : std::u32string(1, ch));
        }
        return;
    }
    if (Message.Msg == WM_KEYDOWN || Message.Msg == WM_SYSKEYDOWN) {
        // Getting here means that no key handler consumed the message.
        FKeyPassed = true;
        if (!fromNative) {
            FSelStart = GetSelStart();
            FSelLength = GetSelLength();
            const Integer len = Utf8Length(FText);
            switch (Message.WParam) {
            // A selection collapses to the side of the arrow: with start 3 and length 2, Left goes
            // to 3 and Right to 5. Without one the caret moves by one, and SetSelStart stops it at
            // either end.
            case VK_LEFT: SetSelStart(FSelLength > 0 ? FSelStart : FSelStart - 1); break;
            case VK_RIGHT: SetSelStart(FSelLength > 0 ? FSelStart + FSelLength : FSelStart + 1); break;
            case VK_HOME: SetSelStart(0); break;
            case VK_END: SetSelStart(len); break;
            case VK_DELETE:
                if (!FReadOnly && (FSelLength > 0 || FSelStart < len)) {
                    // Without a selection Delete takes the character after the caret; the test
                    // above makes sure there is one.
                    if (FSelLength == 0) FSelLength = 1;
                    ReplaceSelection(U"");
                }
                break;
            default: break;
            }
        }
    }
    TCustomControl::DefaultHandler(Message);
}

void TCustomEdit::Dispatch(TMessage& Message) {
    // Answered here, so that DialogCode alone decides which keys the control keeps from dialog
    // navigation.
    if (Message.Msg == WM_GETDLGCODE) {
        Message.Result = DialogCode();
        return;
    }
    TCustomControl::Dispatch(Message);
}

void TCustomEdit::DoEnter() {
    TCustomControl::DoEnter();
    // Tabbing into a one-line edit selects its text, as a user expects.
    if (FAutoSelect && !MultiLine() && !GetMouseCapture()) SelectAll();
}

void TCustomEdit::WMSetFocus(TMessage& Message) {
    TCustomControl::WMSetFocus(Message);
    // Keys are typed into the editor, so it takes the focus on; they come back to the control
    // through NativeKey.
    if (FNative) FNative->SetFocus();
    Invalidate();
}

void TCustomEdit::WMSize(TMessage& Message) {
    TCustomControl::WMSize(Message);
    if (FNative) FNative->SetTextRect(TextRect());
}

void TCustomEdit::WMLButtonDown(TMessage& Message) {
    // Takes the focus before the press is handled, so the mouse code of the base class already
    // finds it set. At design time a press must not move the focus.
    if (!FComponentState.Contains(csDesigning) && CanFocus()) SetFocus();
    TCustomControl::WMLButtonDown(Message);
}

// Text changes from code and from the editor meet here.
void TCustomEdit::CMTextChanged(TMessage& Message) {
    TCustomControl::CMTextChanged(Message);
    const Integer len = Utf8Length(FText);
    if (FSelStart > len) FSelStart = len;
    // A shorter text pulls the selection in: start 8 and length 3 in a new text of 5 become start
    // 5 and length 0.
    FSelLength = std::min(FSelLength, len - FSelStart);
    // Above zero the text came from the editor or is being copied into it, and writing it again
    // would disturb the caret.
    if (FNative && FSyncing == 0) {
        ++FSyncing;
        ScopeExit done([this] { --FSyncing; });
        FNative->SetText(ToNative(FText));
    }
    // After a change made in code the counter is down again by now, so text that an OnChange
    // handler sets also reaches the editor.
    Change();
}

void TCustomEdit::CMFontChanged(TMessage& Message) {
    TCustomControl::CMFontChanged(Message);
    ApplyNativeState();
}

void TCustomEdit::CMColorChanged(TMessage& Message) {
    TCustomControl::CMColorChanged(Message);
    if (FNative) FNative->SetColors(FColor, FFont->GetColor());
}

void TCustomEdit::CMEnabledChanged(TMessage& Message) {
    TCustomControl::CMEnabledChanged(Message);
    // A disabled edit shows its text in grey without touching FFont, so the chosen colour returns
    // when it is enabled.
    if (FNative) FNative->SetColors(FColor, FEnabled ? FFont->GetColor() : clGrayText);
    Invalidate();
}

// Paints only the background; the text comes from the native editor or from the Paint of a
// subclass.
void TCustomEdit::Paint() {
    TCanvas* c = GetCanvas();
    c->GetBrush()->SetColor(FColor);
    c->GetBrush()->SetStyle(bsSolid);
    c->FillRect(GetClientRect());
}

// --- TEdit -----------------------------------------------------------------------------------

TEdit::TEdit(TComponent* AOwner) : TCustomEdit(AOwner) { AdjustHeight(); }

// Zero shows the text as it is. Only the display changes; FText keeps the real characters.
void TEdit::SetPasswordChar(TKeyChar v) {
    if (FPasswordChar == v) return;
    FPasswordChar = v;
    if (FNative) FNative->SetPasswordChar(v);
    Invalidate();
}

String TEdit::GetPasswordCharText() const { return FPasswordChar ? Utf8FromCodePoint(FPasswordChar) : String(); }

void TEdit::SetPasswordCharText(const String& v) {
    const std::u32string c = Utf8Decode(v);
    // Only the first character counts, so "**" sets one asterisk, and an empty string turns the
    // mask off.
    SetPasswordChar(c.empty() ? 0 : c[0]);
}

void TEdit::SetCharCase(TEditCharCase v) {
    if (FCharCase == v) return;
    FCharCase = v;
    // Text already there is converted at once; characters typed later are converted in AcceptChar.
    if (v == ecUpperCase) SetText(AnsiUpperCase(FText));
    else if (v == ecLowerCase) SetText(AnsiLowerCase(FText));
}

void TEdit::SetAutoSize(bool v) {
    if (FAutoSize == v) return;
    FAutoSize = v;
    AdjustHeight();
}

void TEdit::AdjustHeight() {
    // While loading, the height read from the form is kept.
    if (!FAutoSize || FComponentState.Contains(csLoading)) return;
    TCanvas* m = detail::MeasureCanvas();
    m->SetFont(FFont.get());
    // "Wg" has a tall letter and one with a descender, so it gives the full line height. A text
    // height of 13 makes 21 with a border and 15 without.
    SetHeight(m->TextHeight("Wg") + (FBorderStyle == bsSingle ? 8 : 2));
}

void TEdit::CMFontChanged(TMessage& Message) {
    TCustomEdit::CMFontChanged(Message);
    AdjustHeight();
}

bool TEdit::AcceptChar(TKeyChar& Key) {
    if (!TCustomEdit::AcceptChar(Key)) return false;
    if (FCharCase != ecNormal) {
        const String s = Utf8FromCodePoint(Key);
        const std::u32string c = Utf8Decode(FCharCase == ecUpperCase ? AnsiUpperCase(s) : AnsiLowerCase(s));
        // If the conversion gives more than one character, the key stays as typed, since Key can
        // hold only one. A changed key makes DefaultHandler insert the character in place of the
        // native editor.
        if (c.size() == 1) Key = c[0];
    }
    return true;
}

void TEdit::Change() { TCustomEdit::Change(); }

void TEdit::ApplyNativeState() {
    TCustomEdit::ApplyNativeState();
    // The mask exists only in one-line edits, so a new editor gets it here, after the common
    // state.
    if (FNative) FNative->SetPasswordChar(FPasswordChar);
}

void TEdit::Paint() {
    TCustomEdit::Paint();
    if (FNative) return;
    // Without a native editor: the text, the selection and the caret drawn here.
    TCanvas* c = GetCanvas();
    c->SetFont(FFont.get());
    const TRect r = TextRect();
    std::u32string all = Utf8Decode(FText);
    // Masked before the text is split and measured, so the caret and the selection fit the
    // characters that are shown.
    if (FPasswordChar) all.assign(all.size(), FPasswordChar);
    const auto start = static_cast<size_t>(std::min<Integer>(FSelStart, static_cast<Integer>(all.size())));
    const auto end = static_cast<size_t>(std::min<Integer>(FSelStart + FSelLength, static_cast<Integer>(all.size())));
    // Three runs are drawn one after the other: "hello" with start 1 and length 3 gives "h", "ell"
    // and "o". Each starts where the measured width of the one before ends.
    const String before = Utf8Encode(all.substr(0, start)), sel = Utf8Encode(all.substr(start, end - start)),
                 after = Utf8Encode(all.substr(end));
    const Integer y = r.Top + (r.Height() - c->TextHeight("Wg")) / 2;
    c->GetBrush()->SetStyle(bsClear);
    c->GetFont()->SetColor(FEnabled ? FFont->GetColor() : clGrayText);
    c->TextRect(r, r.Left, y, before);
    Integer x = r.Left + c->TextWidth(before);
    // Without the focus the selected run is drawn like the rest.
    if (!sel.empty() && Focused()) {
        c->GetBrush()->SetStyle(bsSolid);
        c->GetBrush()->SetColor(clHighlight);
        c->GetFont()->SetColor(clHighlightText);
    }
    c->TextRect(TRect(x, r.Top, r.Right, r.Bottom), x, y, sel);
    x += c->TextWidth(sel);
    c->GetBrush()->SetStyle(bsClear);
    c->GetFont()->SetColor(FEnabled ? FFont->GetColor() : clGrayText);
    // When the text is wider than the edit, x lies past the right side; the min keeps the
    // rectangle from turning inside out.
    c->TextRect(TRect(std::min(x, r.Right), r.Top, r.Right, r.Bottom), x, y, after);
    // The caret is a bar one pixel wide. With no selection, x is the end of the text before it.
    if (Focused() && sel.empty()) {
        c->GetBrush()->SetStyle(bsSolid);
        c->GetBrush()->SetColor(FFont->GetColor());
        c->FillRect(TRect(x, y, x + 1, y + c->TextHeight("Wg")));
    }
}

// --- TMemo -----------------------------------------------------------------------------------

namespace {
// "\n" and "\r\n" both end a line; the memo keeps "\r\n".
String ToCrLf(const String& s) {
    String out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        // The pair is tested first, or "\r\n" would become two line breaks. "a\nb\r\nc\r" turns
        // into "a\r\nb\r\nc\r\n".
        if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n') {
            out += "\r\n";
            ++i;
        } else if (s[i] == '\n' || s[i] == '\r') {
            out += "\r\n";
        } else {
            out += s[i];
        }
    }
    return out;
}
}  // namespace

// No lines are stored: the list is cut from the memo's text on each call. Empty text has no lines,
// a blank line in the middle counts, and a break at the very end starts no further line, so
// "a\r\n" is one line.
std::vector<String> TMemoStrings::Lines() const {
    std::vector<String> lines;
    const String& text = FMemo->FText;
    size_t start = 0;
    while (start < text.size()) {
        const size_t brk = text.find("\r\n", start);
        if (brk == String::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, brk - start));
        start = brk + 2;
    }
    return lines;
}

// Joins with a break between lines and none after the last. The single SetText at the end makes an
// edit of one line one change of the whole text.
void TMemoStrings::SetLines(const std::vector<String>& Lines) {
    String text;
    for (size_t i = 0; i < Lines.size(); ++i) {
        if (i > 0) text += "\r\n";
        text += Lines[i];
    }
    FMemo->SetText(text);
}

// Splits the whole text each time, so a loop over a long memo should fetch the count once.
int TMemoStrings::GetCount() const { return static_cast<int>(Lines().size()); }

String TMemoStrings::Get(int Index) const {
    const auto lines = Lines();
    // Error must not return, because the line below indexes without a further check; the methods
    // that follow rely on this too.
    if (Index < 0 || Index >= static_cast<int>(lines.size())) Error(SListIndexError, Index);
    return lines[static_cast<size_t>(Index)];
}

void TMemoStrings::Put(int Index, const String& S) {
    auto lines = Lines();
    if (Index < 0 || Index >= static_cast<int>(lines.size())) Error(SListIndexError, Index);
    // If S contains "\r\n", it reads back as several lines.
    lines[static_cast<size_t>(Index)] = S;
    SetLines(lines);
}

void TMemoStrings::Insert(int Index, const String& S) {
    auto lines = Lines();
    // An Index equal to the count is allowed and appends.
    if (Index < 0 || Index > static_cast<int>(lines.size())) Error(SListIndexError, Index);
    lines.insert(lines.begin() + Index, S);
    SetLines(lines);
}

void TMemoStrings::Delete(int Index) {
    auto lines = Lines();
    if (Index < 0 || Index >= static_cast<int>(lines.size())) Error(SListIndexError, Index);
    lines.erase(lines.begin() + Index);
    SetLines(lines);
}

void TMemoStrings::Clear() { FMemo->SetText(String()); }

String TMemoStrings::GetText() const { return FMemo->FText; }

// Converted first, because Lines cuts only at "\r\n" and would take text with bare "\n" as a
// single line.
void TMemoStrings::SetText(const String& Value) { FMemo->SetText(ToCrLf(Value)); }

TMemo::TMemo(TComponent* AOwner) : TCustomEdit(AOwner), FLines(std::make_unique<TMemoStrings>(this)) {
    FControlStyle.Exclude(csSetCaption);
    FWidth = 185;
    FHeight = 89;
}

TMemo::~TMemo() = default;

// Arrows and characters are always kept by the memo. Enter and Tab are kept only when wanted;
// otherwise they stay with the dialog.
LRESULT TMemo::DialogCode() const {
    LRESULT code = DLGC_WANTARROWS | DLGC_WANTCHARS;
    if (FWantReturns) code |= DLGC_WANTALLKEYS;
    if (FWantTabs) code |= DLGC_WANTTAB;
    return code;
}

// The reverse of ToNative, applied to the text the editor reports, so FText has "\r\n" throughout.
String TMemo::FromNative(const String& Text) const { return ToCrLf(Text); }

// The native editor counts a line break as one character, the memo's text as two.
Integer TMemo::FromNativePos(Integer Pos) const {
    const std::u32string text = Utf8Decode(FText);
    const auto size = static_cast<Integer>(text.size());
    Integer i = 0;
    // Here n counts editor characters and i memo characters, so a break moves n by one and i by
    // two. In "ab\r\ncd" position 3 becomes 4. A position past the end stops at the text size.
    for (Integer n = 0; n < Pos && i < size; ++n)
        i += (text[static_cast<size_t>(i)] == U'\r' && i + 1 < size && text[static_cast<size_t>(i) + 1] == U'\n') ? 2 : 1;
    return i;
}

// The opposite walk: 4 in "ab\r\ncd" becomes 3. A position between the two characters of a break
// counts as after it, so 3 also becomes 3.
Integer TMemo::ToNativePos(Integer Pos) const {
    const std::u32string text = Utf8Decode(FText);
    const auto size = static_cast<Integer>(text.size());
    Integer n = 0;
    for (Integer i = 0; i < Pos && i < size; ++i, ++n)
        if (text[static_cast<size_t>(i)] == U'\r' && i + 1 < size && text[static_cast<size_t>(i) + 1] == U'\n') ++i;
    return n;
}
String TMemo::ToNative(const String& Text) const { return StringReplace(Text, "\r\n", "\n", {rfReplaceAll}); }

bool TMemo::AcceptChar(TKeyChar& Key) {
    // Return and Tab lie below 32, where the base class refuses everything, so they are decided
    // before it is asked.
    if (Key == U'\r') return FWantReturns;
    if (Key == U'\t') return FWantTabs;
    return TCustomEdit::AcceptChar(Key);
}

void TMemo::KeyDown(Word& Key, TShiftState Shift) {
    TCustomEdit::KeyDown(Key, Shift);
    // Tab without WantTabs moves on (the base class does); Enter without WantReturns is the form's.
    if (Key == VK_RETURN && !FWantReturns) Key = 0;
}

void TMemo::SetWordWrap(bool v) {
    if (FWordWrap == v) return;
    FWordWrap = v;
    if (FNative) FNative->SetWordWrap(v);
    // Repaints for the case without an editor, where Paint reads FWordWrap itself.
    Invalidate();
}

void TMemo::SetScrollBars(TScrollStyle v) {
    if (FScrollBars == v) return;
    FScrollBars = v;
    // The editor takes horizontal and vertical as separate switches, and ssBoth turns on both.
    // Without an editor the value is only kept until one is created.
    if (FNative) FNative->SetScrollBars(v == ssHorizontal || v == ssBoth, v == ssVertical || v == ssBoth);
}

void TMemo::SetAlignment(TAlignment v) {
    if (FAlignment == v) return;
    FAlignment = v;
    if (FNative) FNative->SetAlignment(v);
    Invalidate();
}

void TMemo::ApplyNativeState() {
    TCustomEdit::ApplyNativeState();
    // The base class also returns without an editor, so this has to test again before using it.
    if (!FNative) return;
    FNative->SetWordWrap(FWordWrap);
    FNative->SetScrollBars(FScrollBars == ssHorizontal || FScrollBars == ssBoth,
                           FScrollBars == ssVertical || FScrollBars == ssBoth);
    FNative->SetAlignment(FAlignment);
}

void TMemo::Paint() {
    TCustomEdit::Paint();
    // What follows is a plain picture of the text for when there is no editor; it shows no
    // selection and no caret.
    if (FNative) return;
    TCanvas* c = GetCanvas();
    c->SetFont(FFont.get());
    c->GetFont()->SetColor(FEnabled ? FFont->GetColor() : clGrayText);
    c->GetBrush()->SetStyle(bsClear);
    TRect r = TextRect();
    Cardinal flags = DT_NOPREFIX | DT_EXPANDTABS | (FWordWrap ? DT_WORDBREAK : 0);
    if (FAlignment == taRightJustify) flags |= DT_RIGHT;
    else if (FAlignment == taCenter) flags |= DT_CENTER;
    // Line breaks go in as single "\n" characters, the same form the editor gets.
    DrawText(c, StringReplace(FText, "\r\n", "\n", {rfReplaceAll}), r, DrawTextBiDiModeFlags(flags));
}

// --- published properties --------------------------------------------------------------------

VESK_PUBLISH(TEdit) {
    using E = TEdit;
    publish::Control(Prop);
    publish::ColorAndFont(Prop, clWindow);
    publish::WinControl(Prop, true);
    Prop.Boolean("AutoSelect", &E::GetAutoSelect, &E::SetAutoSelect).Default(true);
    Prop.Boolean("AutoSize", &E::GetAutoSize, &E::SetAutoSize).Default(true);
    Prop.Enum("BorderStyle", kBorderStyleInfo, &E::GetBorderStyle, &E::SetBorderStyle).Default(bsSingle);
    Prop.Enum("CharCase", kEditCharCaseInfo, &E::GetCharCase, &E::SetCharCase).Default(ecNormal);
    Prop.Integer("MaxLength", &E::GetMaxLength, &E::SetMaxLength).Default(0);
    // Published as text, and stored only when a mask is set.
    Prop.Str("PasswordChar", &E::GetPasswordCharText, &E::SetPasswordCharText).Stored(
        [](const E* e) { return e->GetPasswordChar() != 0; });
    Prop.Boolean("ReadOnly", &E::GetReadOnly, &E::SetReadOnly).Default(false);
    Prop.Str("Text", &E::GetText, &E::SetText);
    Prop.Event("OnChange", &E::OnChange);
}

VESK_PUBLISH(TMemo) {
    using M = TMemo;
    publish::Control(Prop);
    publish::ColorAndFont(Prop, clWindow);
    publish::WinControl(Prop, true);
    Prop.Enum("Alignment", kAlignmentInfo, &M::GetAlignment, &M::SetAlignment).Default(taLeftJustify);
    Prop.Enum("BorderStyle", kBorderStyleInfo, &M::GetBorderStyle, &M::SetBorderStyle).Default(bsSingle);
    // Carries the memo's whole text, so no separate Text property is published.
    Prop.Object("Lines", &M::GetLines, &M::SetLines);
    Prop.Integer("MaxLength", &M::GetMaxLength, &M::SetMaxLength).Default(0);
    Prop.Boolean("ReadOnly", &M::GetReadOnly, &M::SetReadOnly).Default(false);
    Prop.Enum("ScrollBars", kScrollStyleInfo, &M::GetScrollBars, &M::SetScrollBars).Default(ssNone);
    Prop.Boolean("WantReturns", &M::GetWantReturns, &M::SetWantReturns).Default(true);
    Prop.Boolean("WantTabs", &M::GetWantTabs, &M::SetWantTabs).Default(false);
    Prop.Boolean("WordWrap", &M::GetWordWrap, &M::SetWordWrap).Default(true);
    Prop.Event("OnChange", &M::OnChange);
}

}  // namespace vesk
