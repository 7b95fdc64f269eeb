// The in-place editors and the pick list.
//
// TInplaceEdit
//   grid → UpdateContents (GetEditMask, GetEditText, GetEditLimit) → Move(CellRect) (bounds,
//   shown, BoundsChanged, focus when the grid has it) … Hide.
//   Keys: WM_KEYDOWN → KeyDown (cursor keys, Esc, Tab… go to the grid's KeyDown; F2 deselects)
//         → DefaultHandler applies the editing key to the line edit;
//         WM_CHAR → KeyPress (the grid's KeyPress first, CanEditAcceptKey, CanEditModify)
//         → DefaultHandler types the character into the line edit. Every change by the user
//         → Change → the grid's UpdateText (SetEditText for the cell).
//   The line edit: in memory (TMemoryLineEdit, drawn by Paint) until the window first shows on
//   a display that offers a native one (NativeNeeded → SwitchLineEdit), back in memory when the
//   window goes (DestroyWnd). The native one's keys enter through NativeKey and take the same
//   path.
// TInplaceEditList
//   UpdateContents → GetEditStyle (PickList the active list for esPickList) → the inherited one.
//   Button press → DropDown (OnGetPickListItems once, list sized and shown under the editor);
//   list click → ListMouseUp → CloseUp(inside) → the chosen item becomes the text;
//   ellipsis button release → DoEditButtonClick → OnEditButtonClick.
//   Keys while the list is open: DoDropDownKeys (Alt+Up/Down toggle, Enter accepts, Esc
//   cancels), everything else is passed to the list.
#include "platform/grids/Grids.h"

#include "platform/graphics/GdiUtils.h"
#include "platform/grids/NativeLineEdit.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

// Keeps the text, mask, selection and pop-up list of a grid's cell editor in step with the grid.
// The text lives in one line edit object that can be exchanged while the editor is in use, so
// settings are held in the editor too and copied over on a switch. FSettingText separates text set
// by the program from the user's own edits, which end in Change. The list editor adds a button and
// a list window that stays without keyboard focus: keys arrive at the editor, which acts on them
// or forwards them. FListVisible, FActiveList and FPickListLoaded tie these steps together, and
// UpdateContents must run for a cell before its list can drop down.
VESK_IMPLEMENT_CLASS(TInplaceEdit);
VESK_IMPLEMENT_CLASS(TPopupListbox);
VESK_IMPLEMENT_CLASS(TInplaceEditList);

// --- native editor factory and masks -----------------------------------------------------------

namespace {
// The factory sits in a function-local static, so it is constructed on first use and can be set
// from another unit's static initialisation.
TNativeLineEditFactory& NativeFactory() {
    static TNativeLineEditFactory factory;
    return factory;
}
}  // namespace

// Hands back the factory it replaces, so a caller can install one for a while and put the old one
// back afterwards.
TNativeLineEditFactory SetNativeLineEditFactory(TNativeLineEditFactory Factory) {
    TNativeLineEditFactory previous = std::move(NativeFactory());
    NativeFactory() = std::move(Factory);
    return previous;
}

std::unique_ptr<TNativeLineEdit> CreateNativeLineEdit(HWND Host, TNativeLineEditEvents Events) {
    // With no factory installed the result is null, and NativeNeeded then leaves the in-memory
    // line edit in place.
    if (!NativeFactory()) return nullptr;
    return NativeFactory()(Host, std::move(Events));
}

// Splits off the trailing fields, translates the mask character by character and appends the
// blank. For example "!99/99/00;1;_" loses ";1;_", drops the '!', swaps required and optional
// digits and gives "00/00/99;_". An empty mask gives an empty result, without even the ';' and
// blank.
String EditMaskToInputMask(const String& EditMask) {
    if (EditMask.empty()) return {};
    // "mask;keep literals;blank": the native syntax takes the blank after its own ';'.
    String mask = EditMask;
    char blank = '_';
    const size_t last = mask.rfind(';');
    // Three-field form: a ';' two places before the last one marks the start of the fields. In
    // "000;1;*" the last ';' is at 5 and the other at 3, so the blank is '*' and the mask "000".
    // When nothing follows the last ';', the blank stays '_'. The value of the middle field is not
    // passed on.
    if (last != String::npos && last >= 2 && mask[last - 2] == ';') {
        if (last + 1 < mask.size()) blank = mask[last + 1];
        mask = mask.substr(0, last - 2);
    } else if (last != String::npos && last + 2 == mask.size() && (mask[last + 1] == '0' || mask[last + 1] == '1')) {
        // Two-field form: "000;1" ends in a ';' and a single 0 or 1, so the mask becomes "000" and
        // the blank stays '_'. Any other tail is kept as part of the mask.
        mask = mask.substr(0, last);
    }
    String out;
    for (size_t i = 0; i < mask.size(); ++i) {
        const char c = mask[i];
        switch (c) {
        case 'L': out += 'A'; break;   // letter, required
        case 'l': out += 'a'; break;   // letter, optional
        case 'A': out += 'N'; break;   // letter or digit, required
        case 'a': out += 'n'; break;   // letter or digit, optional
        case 'C': out += 'X'; break;   // any character, required
        case 'c': out += 'x'; break;   // any character, optional
        case '0': out += '9'; break;   // digit, required
        case '9': out += '0'; break;   // digit, optional
        case '#': out += '#'; break;   // digit or sign, optional
        case '>': out += '>'; break;
        case '<': out += '<'; break;
        case '!': break;               // blanks kept at the start: no native counterpart
        case '\\':
            // An escaped character is copied with its backslash and skipped by the ++i, so it is
            // not translated as a mask character. A backslash at the very end has nothing to
            // escape and is dropped.
            if (i + 1 < mask.size()) {
                out += '\\';
                out += mask[++i];
            }
            break;
        default:
            // Literals; the native syntax reserves more letters than ours.
            if (String("AaNnXx90Dd#HhBb><!\\;").find(c) != String::npos) out += '\\';
            // A literal that the target syntax would read as a mask character gets a backslash
            // first: "H00" becomes "\H99;_", while the '/' of a date mask goes through bare.
            out += c;
            break;
        }
    }
    out += ';';
    out += blank;
    return out;
}

// --- TInplaceEdit ------------------------------------------------------------------------------

TInplaceEdit::TInplaceEdit(TComponent* AOwner)
    : TCustomControl(AOwner), FLineEdit(std::make_unique<TMemoryLineEdit>()) {
    SetParentCtl3D(false);
    SetCtl3D(false);
    SetTabStop(false);
    // The editor stays hidden until Move places it on a cell. It is no tab stop either, since the
    // grid is what the form moves the focus to.
    SetVisible(false);
    SetControlStyle(GetControlStyle() + csDoubleClicks);
}

TInplaceEdit::~TInplaceEdit() = default;

void TInplaceEdit::CreateParams(TCreateParams& Params) {
    inherited::CreateParams(Params);
    Params.Style &= ~(WS_TABSTOP | WS_BORDER);
    // Clipping the children keeps the background fill in Paint from drawing over a native edit
    // that sits in this window.
    Params.Style |= WS_CLIPCHILDREN;
}

// The native editor moves into the window the first time the window shows.
void TInplaceEdit::NativeNeeded() {
    // One attempt is made for each window: the flag is set before the factory is asked, so a null
    // answer is not retried at every Move. DestroyWnd clears the flag, and a window created later
    // gets a new attempt.
    if (FNativeTried || !HandleAllocated()) return;
    FNativeTried = true;
    TNativeLineEditEvents events;
    // The callbacks capture this, so they are valid only as long as the editor lives; it holds the
    // line edit in FLineEdit and replaces it before the window goes.
    events.Key = [this](Word vk, TShiftState shift, const String& text) { return NativeKey(vk, shift, text); };
    events.TextEdited = [this] { NativeTextChanged(); };
    events.DoubleClick = [this](TPoint p) {
        // The double click is sent to the editor's own window as a message, so it takes the same
        // route as one made without a native edit, through to the grid's DblClick.
        if (HandleAllocated()) vesk::SendMessage(GetHandle(), WM_LBUTTONDBLCLK, MK_LBUTTON, PointToLParam(p));
    };
    if (auto native = CreateNativeLineEdit(GetHandle(), std::move(events))) SwitchLineEdit(std::move(native));
}

void TInplaceEdit::DestroyWnd() {
    // The native editor goes with the window; its text stays.
    if (FNativeTried) SwitchLineEdit(std::make_unique<TMemoryLineEdit>());
    FNativeTried = false;
    inherited::DestroyWnd();
}

void TInplaceEdit::SwitchLineEdit(std::unique_ptr<TNativeLineEdit> Next) {
    // The old line edit stays in FLineEdit until the last statement, so this reference is good for
    // the whole copy. Assigning FLineEdit any earlier would destroy the source.
    const TNativeLineEdit& from = *FLineEdit;
    // Filling the new line edit may raise its text callback. The flag makes NativeTextChanged
    // ignore that, so a switch neither marks the text as modified nor reports it to the grid.
    FSettingText = true;
    Next->SetInputMask(EditMaskToInputMask(FEditMask));
    Next->SetMaxLength(FMaxLength > 0 ? FMaxLength : 0);
    Next->SetReadOnly(FReadOnly);
    Next->SetAlignment(from.GetAlignment());
    Next->SetText(from.GetText());
    Next->SetFont(GetFont());
    Next->SetColors(GetColor(), GetFont()->GetColor());
    Next->SetTextRect(TextRect());
    // The selection comes after the text, because its positions refer to characters that have to
    // be there first.
    Next->SetSelection(from.GetSelStart(), from.GetSelLength());
    FSettingText = false;
    FLineEdit = std::move(Next);
}

String TInplaceEdit::GetText() const { return FLineEdit->GetText(); }

// For text set by the program: the caret goes to the start, FModified is cleared and Change is not
// called, so a value the grid supplied is not written back to it. A caller that means the text as
// a user's edit has to set FModified and call Change afterwards, as CloseUp does.
void TInplaceEdit::SetText(const String& Value) {
    FSettingText = true;
    FLineEdit->SetText(Value);
    FLineEdit->SetSelection(0, 0);
    FSettingText = false;
    FModified = false;
    Invalidate();
}

void TInplaceEdit::SetEditMask(const String& Value) {
    if (FEditMask == Value) return;
    FEditMask = Value;
    FLineEdit->SetInputMask(EditMaskToInputMask(FEditMask));
}

void TInplaceEdit::SetMaxLength(Integer Value) {
    FMaxLength = Value;
    // Zero and negative limits both reach the line edit as 0, no limit, while FMaxLength keeps the
    // value as given.
    FLineEdit->SetMaxLength(Value > 0 ? Value : 0);
}

void TInplaceEdit::SetReadOnly(bool Value) {
    FReadOnly = Value;
    FLineEdit->SetReadOnly(Value);
}

TAlignment TInplaceEdit::GetAlignment() const { return FLineEdit->GetAlignment(); }

void TInplaceEdit::SetAlignment(TAlignment Value) {
    if (Value == FLineEdit->GetAlignment()) return;
    FLineEdit->SetAlignment(Value);
    Invalidate();
}

Integer TInplaceEdit::GetSelStart() const { return FLineEdit->GetSelStart(); }
Integer TInplaceEdit::GetSelLength() const { return FLineEdit->GetSelLength(); }

void TInplaceEdit::SetSelStart(Integer Value) {
    // Positions are counted with Utf8Length, not in bytes, and run from 0 to the length. With a
    // text of 5 characters, 9 becomes 5. Setting the start also drops any selection.
    FLineEdit->SetSelection(std::clamp(Value, 0, Utf8Length(GetText())), 0);
    Invalidate();
}

void TInplaceEdit::SetSelLength(Integer Value) {
    const Integer start = GetSelStart();
    // The length is cut at the end of the text: with 5 characters and the start at 3, a request
    // for 10 selects 2.
    FLineEdit->SetSelection(start, std::clamp(Value, 0, Utf8Length(GetText()) - start));
    Invalidate();
}

String TInplaceEdit::GetSelText() const {
    // Utf8Copy counts from 1 and the selection from 0, hence the + 1.
    return Utf8Copy(GetText(), GetSelStart() + 1, GetSelLength());
}

void TInplaceEdit::SelectAll() {
    FLineEdit->SetSelection(0, Utf8Length(GetText()));
    Invalidate();
}

void TInplaceEdit::Deselect() {
    FLineEdit->SetSelection(Utf8Length(GetText()), 0);
    Invalidate();
}

void TInplaceEdit::TypeChar(char32_t Ch) {
    // Sent rather than posted, so the character has been handled when this returns. Without a
    // window it is dropped.
    if (HandleAllocated()) vesk::SendMessage(GetHandle(), WM_CHAR, static_cast<WPARAM>(Ch), 0);
}

bool TInplaceEdit::GetVisible() const { return TControl::GetVisible(); }

TRect TInplaceEdit::TextRect() const {
    // Leaves 2 pixels at the left, top and right: a 40 by 20 editor gives (2, 2, 38, 20). The max
    // keeps the right edge from falling left of the left one when the editor is narrower than 4
    // pixels.
    return TRect(2, 2, std::max(2, GetWidth() - 2), GetHeight());
}

// The line edit keeps its own copy of the text rectangle, so this has to run after anything
// TextRect depends on has changed: the size here, the edit style and button width in the list
// editor.
void TInplaceEdit::BoundsChanged() { FLineEdit->SetTextRect(TextRect()); }

bool TInplaceEdit::PosEqual(const TRect& Rect) const { return GetBoundsRect() == Rect; }

void TInplaceEdit::Move(const TRect& Loc) {
    if (Loc.IsEmpty()) {
        Hide();
        return;
    }
    // The window has to exist before NativeNeeded, which gives up without a handle, and the editor
    // is made visible first so that a native edit is created in a shown window.
    HandleNeeded();
    SetBounds(Loc.Left, Loc.Top, Loc.Width(), Loc.Height());
    if (!GetVisible()) SetVisible(true);
    NativeNeeded();
    BoundsChanged();
    Invalidate();
    // Focus is taken over only from the grid itself. If some other control has it, showing the
    // editor leaves it there.
    if (FGrid && FGrid->Focused()) SetFocus();
}

// Follows the cell after a scroll: hidden while the cell is out of view, back when it returns.
void TInplaceEdit::UpdateLoc(const TRect& Loc) {
    // Nothing to do if the editor already shows at this rectangle, which saves a repaint and a
    // focus change. A hidden editor goes through Move even at the same place, since it has to be
    // shown again.
    if (GetVisible() && PosEqual(Loc)) return;
    Move(Loc);
}

void TInplaceEdit::Hide() {
    if (!GetVisible()) return;
    // The grid takes the focus back first: a focused window that goes away would hand it to
    // the form, and the grid would take that for leaving it.
    if (HandleAllocated() && Focused() && FGrid && FGrid->HandleAllocated()) vesk::SetFocus(FGrid->GetHandle());
    Invalidate();
    SetVisible(false);
}

void TInplaceEdit::SetFocus() {
    // A window that is not visible is left alone. Otherwise the window takes the focus first and
    // then passes it to the line edit.
    if (!IsWindowVisible(GetHandle())) return;
    vesk::SetFocus(GetHandle());
    FLineEdit->SetFocus();
}

// The editor's own window repaints (its parent's pixels under it are the grid's business).
void TInplaceEdit::Invalidate() {
    // No background erase is asked for, because Paint fills the whole client area itself.
    if (HandleAllocated()) vesk::InvalidateRect(GetHandle(), nullptr, false);
}

void TInplaceEdit::UpdateContents() {
    if (!FGrid) return;
    // The old text is emptied before the mask changes, so the previous cell's value is not pressed
    // into the new cell's mask. The new text follows once its mask is in place.
    SetText(String());
    SetEditMask(FGrid->GetEditMask(FGrid->GetCol(), FGrid->GetRow()));
    SetText(FGrid->GetEditText(FGrid->GetCol(), FGrid->GetRow()));
    SetMaxLength(FGrid->GetEditLimit());
}

bool TInplaceEdit::EditCanModify() { return FGrid && FGrid->CanEditModify(); }

void TInplaceEdit::Change() {
    if (FGrid) FGrid->UpdateText();
}

template <typename F>
void TInplaceEdit::RunEdit(F&& Edit) {
    // A change is found by comparing the text before and after, so a key that just moves the
    // caret, or an insert the line edit refuses, reports nothing. FSettingText is up during the
    // edit, so a native edit's own callback does not report the same change a second time.
    const String before = FLineEdit->GetText();
    FSettingText = true;
    Edit();
    FSettingText = false;
    Invalidate();
    if (FLineEdit->GetText() != before) {
        FModified = true;
        Change();
    }
}

void TInplaceEdit::NativeTextChanged() {
    // Changes made inside RunEdit, SetText or a switch are skipped here. What is left is editing
    // the native edit did by itself.
    if (FSettingText) return;
    FModified = true;
    Change();
}

// A press in the text puts the caret at the nearest character (a native editor takes its own).
void TInplaceEdit::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    const TRect tr = TextRect();
    if (Button == mbLeft && tr.Contains(TPoint(X, Y))) {
        TCanvas* canvas = GetCanvas();
        // The font is set before PressAt, which gets the canvas along with the point to find the
        // character.
        canvas->SetFont(GetFont());
        FLineEdit->PressAt(canvas, tr, TPoint(X, Y));
        Invalidate();
    }
    inherited::MouseDown(Button, Shift, X, Y);
}

void TInplaceEdit::DblClick() {
    if (FGrid) FGrid->DblClick();
}

bool TInplaceEdit::DoMouseWheel(TShiftState Shift, Integer WheelDelta, TPoint MousePos) {
    return FGrid ? FGrid->DoMouseWheel(Shift, WheelDelta, MousePos) : false;
}

void TInplaceEdit::KeyDown(Word& Key, TShiftState Shift) {
    if (!FGrid) {
        inherited::KeyDown(Key, Shift);
        return;
    }
    // Zeroing Key after the grid's KeyDown ends the editor's own handling: the block at the end is
    // skipped, so neither the grid's event nor the inherited KeyDown runs from here.
    auto sendToParent = [&] {
        FGrid->KeyDown(Key, Shift);
        Key = 0;
    };
    auto parentEvent = [&] {
        if (FGrid->OnKeyDown) FGrid->OnKeyDown(FGrid, Key, Shift);
    };
    const bool forwardMovement = FGrid->GetOptions().Contains(goAlwaysShowEditor);
    const bool ctrl = Shift.Contains(ssCtrl);
    const Integer len = Utf8Length(GetText());
    const Integer selStart = GetSelStart(), selEnd = selStart + GetSelLength();
    // At an end of the text the cursor keys leave the cell.
    const bool rightSide = (selStart == 0 || selEnd == selStart) && selEnd == len;
    const bool leftSide = selStart == 0 && (selEnd == 0 || selEnd == len);
    switch (Key) {
    case VK_UP:
    case VK_DOWN:
    case VK_PRIOR:
    case VK_NEXT:
    case VK_ESCAPE: sendToParent(); break;
    case VK_INSERT:
        if (Shift.Empty()) sendToParent();
        else if (Shift == TShiftState{ssShift} && !FGrid->CanEditModify()) Key = 0;
        break;
    case VK_LEFT:
    case VK_HOME:
        // Left, Right, Home and End leave the cell only with goAlwaysShowEditor, and then at an
        // end of the text or with Ctrl. Otherwise they move the caret.
        if (forwardMovement && (ctrl || leftSide)) sendToParent();
        break;
    case VK_RIGHT:
    case VK_END:
        if (forwardMovement && (ctrl || rightSide)) sendToParent();
        break;
    case VK_F2:
        parentEvent();
        // The grid's handler runs first and may clear or change the key, so F2 is tested again.
        // The return keeps that handler from being called a second time below.
        if (Key == VK_F2) {
            Deselect();
            return;
        }
        break;
    case VK_TAB:
        if (!Shift.Contains(ssAlt) && FGrid->GetOptions().Contains(goTabs)) sendToParent();
        break;
    case VK_DELETE:
        // Ctrl+Delete belongs to the grid. A plain Delete would change the text and needs the
        // grid's permission.
        if (ctrl) sendToParent();
        else if (!FGrid->CanEditModify()) Key = 0;
        break;
    default: break;
    }
    if (Key != 0) {
        parentEvent();
        inherited::KeyDown(Key, Shift);
    }
}

void TInplaceEdit::KeyPress(TKeyChar& Key) {
    if (!FGrid) {
        inherited::KeyPress(Key);
        return;
    }
    // The grid may clear the key. Acceptance of the character is asked before permission to
    // modify, so a refused character does not trigger CanEditModify at all.
    FGrid->KeyPress(Key);
    if (Key >= 32 && !FGrid->CanEditAcceptKey(Key)) Key = 0;
    switch (Key) {
    case U'\t':
    case 27: Key = 0; break;
    // Enter types nothing. It toggles between the whole text selected and the caret at the end; an
    // empty text counts as wholly selected.
    case U'\r': {
        const Integer len = Utf8Length(GetText());
        if (GetSelStart() == 0 && GetSelLength() == len) Deselect();
        else SelectAll();
        Key = 0;
        break;
    }
    case 8:   // Backspace
    case 22:  // Ctrl+V
    case 24:  // Ctrl+X
        // These control characters alter the text and need permission. Ctrl+C and Ctrl+A are not
        // listed, so they work in a cell that cannot be modified.
        if (!EditCanModify()) Key = 0;
        break;
    default:
        if (Key >= 32 && !EditCanModify()) Key = 0;
        break;
    }
    if (Key != 0) inherited::KeyPress(Key);
}

void TInplaceEdit::KeyUp(Word& Key, TShiftState Shift) {
    // The grid sees the release first and can stop it by clearing Key.
    if (FGrid) FGrid->KeyUp(Key, Shift);
    if (Key != 0) inherited::KeyUp(Key, Shift);
}

// A key from the native editor runs the way a key of the window does: WM_KEYDOWN (KeyDown, then
// DefaultHandler applies an editing key) and WM_CHAR for what it types (KeyPress, then
// DefaultHandler types it). The native editor applies nothing itself.
bool TInplaceEdit::NativeKey(Word VKey, TShiftState Shift, const String& Text) {
    if (!HandleAllocated()) return false;
    // As the keyboard reports it: Alt in bit 29 of the key data, and Alt keys as system keys.
    const bool alt = Shift.Contains(ssAlt);
    // The low bits hold a repeat count of 1, so Alt+Down arrives as WM_SYSKEYDOWN with 0x20000001.
    // The list editor reads Alt from this value to open and close its list.
    const LPARAM keyData = 1 | (alt ? (LPARAM(1) << 29) : 0);
    if (VKey != 0) vesk::SendMessage(GetHandle(), alt ? WM_SYSKEYDOWN : WM_KEYDOWN, VKey, keyData);
    for (char32_t ch : Utf8Decode(Text)) {
        // The handle is tested for every character, because a handler run by the previous message
        // may have destroyed the window. The Delete character, 0x7F, is no text.
        if (!HandleAllocated() || ch == 0x7F) break;
        vesk::SendMessage(GetHandle(), WM_CHAR, static_cast<WPARAM>(ch), keyData);
    }
    return false;
}

void TInplaceEdit::DefaultHandler(TMessage& Message) {
    if (Message.Msg == WM_CHAR) {
        const auto ch = static_cast<char32_t>(Message.WParam);
        // Printable characters and control codes are told apart at 32: 8 is Backspace, 3, 22 and
        // 24 are Ctrl+C, V and X, and 1 is Ctrl+A. A read-only editor still copies and selects.
        if (ch >= 32) {
            if (!FReadOnly) RunEdit([&] { FLineEdit->Insert(Utf8FromCodePoint(ch)); });
        } else if (ch == 8) {
            if (!FReadOnly) RunEdit([&] { FLineEdit->Backspace(); });
        } else if (ch == 3) {
            FLineEdit->Copy();
        } else if (ch == 22) {
            if (!FReadOnly) RunEdit([&] { FLineEdit->Paste(); });
        } else if (ch == 24) {
            if (!FReadOnly) RunEdit([&] { FLineEdit->Cut(); });
        } else if (ch == 1) {
            SelectAll();
        }
        return;
    }
    if (Message.Msg == WM_KEYDOWN) {
        const Word vk = static_cast<Word>(Message.WParam);
        const TShiftState shift = GetShiftState();
        // The key goes through RunEdit because one such as Delete may change the text. Caret keys
        // leave it equal and cause no Change.
        RunEdit([&] { FLineEdit->ApplyKey(vk, shift); });
        inherited::DefaultHandler(Message);
        return;
    }
    inherited::DefaultHandler(Message);
}

void TInplaceEdit::Dispatch(TMessage& Message) {
    switch (Message.Msg) {
    case WM_GETDLGCODE:
        // Arrows and characters are claimed from dialog navigation. Tab is claimed only with
        // goTabs; otherwise it moves on to the next control.
        Message.Result = DLGC_WANTARROWS | DLGC_WANTCHARS;
        if (FGrid && FGrid->GetOptions().Contains(goTabs)) Message.Result |= DLGC_WANTTAB;
        return;
    default: inherited::Dispatch(Message); return;
    }
}

void TInplaceEdit::WndProc(TMessage& Message) {
    if (Message.Msg == WM_SETFOCUS && FGrid) {
        // For its form the grid keeps the focus while its editor types.
        TCustomForm* form = GetParentForm(this);
        // The form is told that the grid, not this editor, has the focus. If it refuses, the
        // message ends here. Otherwise it goes straight to Dispatch, past the inherited WndProc.
        if (form && !form->SetFocusedControl(FGrid)) return;
        Dispatch(Message);
        return;
    }
    inherited::WndProc(Message);
}

void TInplaceEdit::WMSetFocus(TMessage& Message) {
    inherited::WMSetFocus(Message);
    // Covers focus that arrives by a route other than SetFocus, so the line edit has it in that
    // case too.
    FLineEdit->SetFocus();
}

void TInplaceEdit::Paint() {
    TCanvas* canvas = GetCanvas();
    canvas->GetBrush()->SetColor(GetColor());
    canvas->FillRect(GetClientRect());
    canvas->SetFont(GetFont());
    FLineEdit->Paint(canvas, TextRect(), Focused());
}

// --- TPopupListbox -----------------------------------------------------------------------------

TPopupListbox::TPopupListbox(TComponent* AOwner) : TCustomControl(AOwner), FItems(std::make_unique<TStringList>()) {
    // Any change to the items runs ItemsChanged, so selection and scroll position stay in range
    // without the filling code having to care.
    FItems->OnChange = [this](TObject* s) { ItemsChanged(s); };
    SetVisible(false);
    SetTabStop(false);
    SetColor(clWindow);
}

TPopupListbox::~TPopupListbox() = default;

void TPopupListbox::CreateParams(TCreateParams& Params) {
    inherited::CreateParams(Params);
    // A pop-up of its own on top of everything, placed in screen coordinates.
    Params.Style = (Params.Style & ~(WS_CHILD | WS_TABSTOP)) | WS_POPUP | WS_BORDER;
    Params.ExStyle |= WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
    Params.WndParent = nullptr;
}

void TPopupListbox::ItemsChanged(TObject*) {
    // A selection past the new end is dropped, not moved. The top index is pulled back instead:
    // cut from 10 items to 3, a top of 6 becomes 2, and an empty list gives 0.
    if (FItemIndex >= FItems->GetCount()) FItemIndex = -1;
    FTopIndex = std::clamp(FTopIndex, 0, std::max(0, FItems->GetCount() - 1));
    Invalidate();
}

void TPopupListbox::Invalidate() {
    if (HandleAllocated()) vesk::InvalidateRect(GetHandle(), nullptr, false);
}

Integer TPopupListbox::GetItemHeight() const {
    TCanvas* canvas = GetCanvas();
    canvas->SetFont(GetFont());
    // "Wg" has both a tall letter and a descender. The 2 extra pixels leave one above the text,
    // where Paint draws it, and a larger FItemHeight wins.
    return std::max(FItemHeight, canvas->TextHeight("Wg") + 2);
}

Integer TPopupListbox::VisibleItems() const {
    const Integer h = GetItemHeight();
    // Counts rows that fit entirely, and at least 1, so paging still moves in a very low window.
    return h > 0 ? std::max(1, const_cast<TPopupListbox*>(this)->GetClientHeight() / h) : 1;
}

void TPopupListbox::SetItemIndex(Integer Value) {
    // An index out of range means no selection. The key handling relies on this: in an empty list
    // Up asks for 0 and still ends at -1.
    if (Value < -1 || Value >= FItems->GetCount()) Value = -1;
    if (FItemIndex == Value) return;
    FItemIndex = Value;
    if (Value >= 0) MakeVisible(Value);
    Invalidate();
}

void TPopupListbox::SetTopIndex(Integer Value) {
    Value = std::clamp(Value, 0, std::max(0, FItems->GetCount() - 1));
    if (FTopIndex == Value) return;
    FTopIndex = Value;
    Invalidate();
}

void TPopupListbox::MakeVisible(Integer Index) {
    if (Index < FTopIndex) SetTopIndex(Index);
    else if (Index >= FTopIndex + VisibleItems()) SetTopIndex(Index - VisibleItems() + 1);
}

TRect TPopupListbox::ItemRect(Integer Index) const {
    const Integer h = GetItemHeight();
    const Integer w = const_cast<TPopupListbox*>(this)->GetClientWidth();
    // Rows are relative to the top item: at height 18 and top 3, item 5 covers 36 to 54. Items
    // above the top get negative coordinates.
    return TRect(0, (Index - FTopIndex) * h, w, (Index - FTopIndex + 1) * h);
}

Integer TPopupListbox::ItemAtPos(TPoint Pos) const {
    if (Pos.Y < 0 || Pos.X < 0 || Pos.X >= const_cast<TPopupListbox*>(this)->GetClientWidth()) return -1;
    const Integer h = GetItemHeight();
    // With top 3 and height 18, y = 40 gives 3 + 2 = 5. There is no test against the lower edge,
    // so a drag below the window finds the items that follow, and selecting them scrolls the list.
    const Integer i = FTopIndex + Pos.Y / std::max(h, 1);
    return i < FItems->GetCount() ? i : -1;
}

void TPopupListbox::Paint() {
    TCanvas* canvas = GetCanvas();
    canvas->SetFont(GetFont());
    canvas->GetBrush()->SetColor(GetColor());
    canvas->FillRect(GetClientRect());
    for (Integer i = FTopIndex; i < FItems->GetCount(); ++i) {
        const TRect r = ItemRect(i);
        if (r.Top >= GetClientHeight()) break;
        if (i == FItemIndex) {
            canvas->GetBrush()->SetColor(clHighlight);
            canvas->GetFont()->SetColor(clHighlightText);
        } else {
            // Both colours are set again for a normal row, because the row before it may have been
            // the highlighted one.
            canvas->GetBrush()->SetColor(GetColor());
            canvas->GetFont()->SetColor(GetFont()->GetColor());
        }
        if (OnDrawItem) {
            canvas->FillRect(r);
            OnDrawItem(canvas, i, r, i == FItemIndex);
        } else {
            canvas->TextRect(r, r.Left + 2, r.Top + 1, FItems->Get(i));
        }
    }
}

void TPopupListbox::KeyDown(Word& Key, TShiftState Shift) {
    const Integer count = FItems->GetCount();
    switch (Key) {
    case VK_UP: SetItemIndex(std::max(0, FItemIndex - 1)); Key = 0; break;
    case VK_DOWN: SetItemIndex(std::min(count - 1, FItemIndex + 1)); Key = 0; break;
    case VK_PRIOR: SetItemIndex(std::max(0, FItemIndex - VisibleItems())); Key = 0; break;
    // Without a selection, paging counts from item 0, so 5 visible rows lead to item 5. The min
    // keeps the result on the last item.
    case VK_NEXT: SetItemIndex(std::min(count - 1, std::max(0, FItemIndex) + VisibleItems())); Key = 0; break;
    case VK_HOME: SetItemIndex(count > 0 ? 0 : -1); Key = 0; break;
    case VK_END: SetItemIndex(count - 1); Key = 0; break;
    default: break;
    }
    inherited::KeyDown(Key, Shift);
}

// Typing selects the first item that starts with what was typed lately.
void TPopupListbox::KeyPress(TKeyChar& Key) {
    if (Key >= 32) {
        const Cardinal now = static_cast<Cardinal>(TimerClock());
        // More than 2000 clock units after the last character a new search begins. The subtraction
        // is unsigned, so it stays right when the counter wraps round.
        if (now - FSearchTickCount > 2000) FSearchText.clear();
        FSearchTickCount = now;
        FSearchText += Utf8FromCodePoint(Key);
        for (Integer i = 0; i < FItems->GetCount(); ++i) {
            const String item = FItems->Get(i);
            // As many characters of the item as were typed are compared, ignoring case. The search
            // runs from the top, so 'b' then 'e' finds the first item with "be". Without a match
            // the selection stays, but the typed text is kept.
            if (AnsiCompareText(Utf8Copy(item, 1, Utf8Length(FSearchText)), FSearchText) == 0) {
                SetItemIndex(i);
                break;
            }
        }
        Key = 0;
    }
    inherited::KeyPress(Key);
}

void TPopupListbox::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    if (Button == mbLeft) {
        // With the mouse captured, moves and the release arrive even outside the list, which lets
        // ListMouseUp tell an accepting release from a cancelling one.
        SetMouseCapture(true);
        const Integer i = ItemAtPos(TPoint(X, Y));
        if (i >= 0) SetItemIndex(i);
    }
    inherited::MouseDown(Button, Shift, X, Y);
}

void TPopupListbox::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    if (GetMouseCapture()) {
        const Integer i = ItemAtPos(TPoint(X, Y));
        // Outside the items the last selection is kept.
        if (i >= 0) SetItemIndex(i);
    }
    inherited::MouseMove(Shift, X, Y);
}

void TPopupListbox::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    // Capture is released before the inherited call, so that closing the list from OnMouseUp finds
    // no capture of the list left to cancel.
    SetMouseCapture(false);
    inherited::MouseUp(Button, Shift, X, Y);
}

bool TPopupListbox::DoMouseWheel(TShiftState, Integer WheelDelta, TPoint) {
    // One notch away from the user (120) scrolls one row up, and -240 scrolls two down. Smaller
    // amounts divide to 0 and scroll nothing. The selection does not move.
    SetTopIndex(FTopIndex - WheelDelta / WHEEL_DELTA);
    return true;
}

// --- TInplaceEditList --------------------------------------------------------------------------

TInplaceEditList::TInplaceEditList(TComponent* AOwner)
    : TInplaceEdit(AOwner), FButtonWidth(GetSystemMetrics(SM_CXVSCROLL)) {}

TInplaceEditList::~TInplaceEditList() = default;

TPopupListbox* TInplaceEditList::GetPickList() {
    // The list is owned by this editor, which frees it, so there is no delete here. Though the
    // editor is also its parent, CreateParams makes it a top-level window.
    if (!FPickList) {
        FPickList = new TPopupListbox(this);
        FPickList->SetVisible(false);
        FPickList->SetParent(this);
        FPickList->OnMouseUp = [this](TObject* s, TMouseButton b, TShiftState sh, Integer x, Integer y) {
            ListMouseUp(s, b, sh, x, y);
        };
    }
    return FPickList;
}

void TInplaceEditList::SetEditStyle(TEditStyle Value) {
    if (FEditStyle == Value) return;
    FEditStyle = Value;
    // The text rectangle depends on whether a button shows, so the line edit needs it again.
    BoundsChanged();
    Invalidate();
}

void TInplaceEditList::SetButtonWidth(Integer Value) {
    if (FButtonWidth == Value) return;
    FButtonWidth = Value;
    BoundsChanged();
    Invalidate();
}

TRect TInplaceEditList::ButtonRect() const {
    // The button sits at the end of the reading direction. With width 100, height 20 and a
    // 17-pixel button it is (83, 0, 100, 20), or (0, 0, 17, 20) from right to left.
    if (FGrid && FGrid->UseRightToLeftAlignment()) return TRect(0, 0, FButtonWidth, GetHeight());
    return TRect(GetWidth() - FButtonWidth, 0, GetWidth(), GetHeight());
}

bool TInplaceEditList::OverButton(const TPoint& P) const {
    return FEditStyle != esSimple && ButtonRect().Contains(P);
}

TRect TInplaceEditList::TextRect() const {
    TRect r = TInplaceEdit::TextRect();
    if (FEditStyle != esSimple) {
        // For the same editor the text starts at 17, directly at the button, when reading from
        // right to left. Otherwise it ends at 98 - 17 = 81, and the max keeps it from ending left
        // of its start.
        if (FGrid && FGrid->UseRightToLeftAlignment()) r.Left += FButtonWidth - 2;
        else r.Right = std::max(r.Left, r.Right - FButtonWidth);
    }
    return r;
}

void TInplaceEditList::BoundsChanged() {
    // The list hangs under the editor where it was dropped down: it cannot follow a move.
    if (FListVisible && !(GetBoundsRect() == FDroppedAt)) CloseUp(false);
    TInplaceEdit::BoundsChanged();
}

void TInplaceEditList::Hide() {
    if (FListVisible) CloseUp(false);
    TInplaceEdit::Hide();
}

void TInplaceEditList::UpdateContents() {
    // List and loaded flag are reset for the new cell, so the items are asked for again at its
    // next drop-down. The style is set before the inherited call fills in the text.
    FActiveList = nullptr;
    FPickListLoaded = false;
    if (FGrid) SetEditStyle(FGrid->GetEditStyle(FGrid->GetCol(), FGrid->GetRow()));
    if (FEditStyle == esPickList) FActiveList = GetPickList();
    TInplaceEdit::UpdateContents();
}

void TInplaceEditList::DoGetPickListItems() {
    if (FPickListLoaded) return;
    // The handler gets the list as the previous fill left it; nothing here empties it first.
    if (OnGetPickListItems && FGrid) OnGetPickListItems(FGrid->GetCol(), FGrid->GetRow(), GetPickList()->GetItems());
    // An empty result does not count as loaded, so the next DropDown asks again.
    FPickListLoaded = GetPickList()->GetItems()->GetCount() > 0;
}

void TInplaceEditList::DropDown() {
    if (FListVisible || !FActiveList) return;
    FActiveList->SetWidth(GetWidth());
    if (FActiveList == FPickList) {
        DoGetPickListItems();
        FPickList->SetColor(GetColor());
        FPickList->SetFont(GetFont());
        const Integer count = FPickList->GetItems()->GetCount();
        // Shows at most FDropDownRows rows: 20 items with a limit of 7 give 7, and 3 items give 3.
        // A limit of 0 or less shows them all. With no items the height below still allows for one
        // row.
        const Integer rows = (FDropDownRows > 0 && count >= FDropDownRows) ? FDropDownRows : count;
        const Integer border = 2 * GetSystemMetrics(SM_CXBORDER);
        Integer width = GetWidth();
        TCanvas* canvas = FPickList->GetCanvas();
        canvas->SetFont(FPickList->GetFont());
        // The list is at least as wide as the editor and grows to its longest item, with 4 pixels
        // of padding plus the border.
        for (Integer i = 0; i < count; ++i) width = std::max(width, canvas->TextWidth(FPickList->GetItems()->Get(i)) + 4 + border);
        FPickList->SetBounds(FPickList->GetLeft(), FPickList->GetTop(), width,
                             std::max(rows, 1) * FPickList->GetItemHeight() + border);
        const String text = GetText();
        // Preselects the item equal to the current text. An empty or unlisted text leaves nothing
        // selected, and an Enter then changes nothing.
        FPickList->SetItemIndex(text.empty() ? -1 : FPickList->GetItems()->IndexOf(text));
    }
    // Under the editor, or above it when the screen ends first.
    const TPoint p = ClientToScreen(TPoint(0, 0));
    Integer y = p.Y + GetHeight();
    const Integer screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // With the editor at 700, 20 high, and a list of 128 on a screen of 768, 720 + 128 is too far
    // down, so the list goes to 572. A screen height of 0 leaves it below.
    if (screenHeight > 0 && y + FActiveList->GetHeight() > screenHeight) y = p.Y - FActiveList->GetHeight();
    FActiveList->SetBounds(p.X, y, FActiveList->GetWidth(), FActiveList->GetHeight());
    FActiveList->HandleNeeded();
    vesk::BringWindowToTop(FActiveList->GetHandle());
    FActiveList->SetVisible(true);
    FListVisible = true;
    // BoundsChanged compares the editor with this rectangle to see whether it has moved away from
    // its list.
    FDroppedAt = GetBoundsRect();
    Invalidate();
    // The editor keeps the keyboard, and WndProc passes keys on to the list. Losing the focus is
    // what closes it, in WMKillFocus.
    if (HandleAllocated()) vesk::SetFocus(GetHandle());
}

void TInplaceEditList::CloseUp(bool Accept) {
    // Handles the editor's own pick list only. A different active list has to be closed by whoever
    // supplied it or by an override.
    if (!FListVisible || FActiveList != FPickList) return;
    // Ends a press still being tracked, in the button or the list, before the list disappears.
    if (vesk::GetCapture()) vesk::SendMessage(vesk::GetCapture(), WM_CANCELMODE, 0, 0);
    const Integer index = FPickList->GetItemIndex();
    const bool chosen = index != -1;
    const String value = chosen ? FPickList->GetItems()->Get(index) : String();
    FPickList->SetVisible(false);
    // Cleared before Change runs, so a further CloseUp caused by the grid or by a loss of focus
    // returns at once.
    FListVisible = false;
    Invalidate();
    if (Accept && chosen && EditCanModify()) {
        SetText(value);
        // Has to follow SetText, which clears the flag.
        FModified = true;
        SelectAll();
        Change();
    }
}

void TInplaceEditList::ListMouseUp(TObject*, TMouseButton Button, TShiftState, Integer X, Integer Y) {
    if (Button == mbLeft && FActiveList) CloseUp(FActiveList->GetClientRect().Contains(TPoint(X, Y)));
}

void TInplaceEditList::DoDropDownKeys(Word& Key, TShiftState Shift) {
    switch (Key) {
    case VK_UP:
    case VK_DOWN:
        if (Shift.Contains(ssAlt)) {
            // Alt with an arrow closes an open list and accepts its selection, as Enter does.
            // Clearing Key tells WndProc that the key is used up.
            if (FListVisible) CloseUp(true);
            else DropDown();
            Key = 0;
        }
        break;
    case VK_RETURN:
    case VK_ESCAPE:
        // With the list closed, Enter and Esc keep their normal meaning and go on to the editor.
        if (FListVisible && !Shift.Contains(ssAlt)) {
            CloseUp(Key == VK_RETURN);
            Key = 0;
        }
        break;
    default: break;
    }
}

void TInplaceEditList::DoEditButtonClick() {
    if (OnEditButtonClick) OnEditButtonClick(FGrid);
}

void TInplaceEditList::KeyDown(Word& Key, TShiftState Shift) {
    if (FEditStyle == esEllipsis && Key == VK_RETURN && Shift == TShiftState{ssCtrl}) {
        DoEditButtonClick();
        // The Enter character that follows must not reach the text.
        TMsg msg;
        // The handle is tested on every round, because the click handler may have destroyed the
        // window.
        while (HandleAllocated() && vesk::PeekMessage(msg, GetHandle(), WM_CHAR, WM_CHAR, PM_REMOVE)) {
        }
        Key = 0;
        return;
    }
    TInplaceEdit::KeyDown(Key, Shift);
}

void TInplaceEditList::WndProc(TMessage& Message) {
    const UINT msg = Message.Msg;
    if (FEditStyle == esPickList && (msg == WM_KEYDOWN || msg == WM_SYSKEYDOWN || msg == WM_CHAR)) {
        Word key = static_cast<Word>(Message.WParam);
        if (msg == WM_CHAR) {
            // The character of an Enter or Esc that closed the list types nothing.
            const bool skip = FSkipChar && (key == VK_RETURN || key == VK_ESCAPE);
            FSkipChar = false;
            if (skip) return;
        } else {
            // Each new key press clears the flag, so one left over cannot swallow a later Enter or
            // Esc.
            FSkipChar = false;
            const Word original = key;
            DoDropDownKeys(key, KeyDataToShiftState(Message.LParam));
            Message.WParam = key;
            if (key == 0) {
                FSkipChar = original == VK_RETURN || original == VK_ESCAPE;
                return;
            }
        }
        // While the list is open, keys not used above go to it and not to the text, so typing
        // searches the items.
        if (FListVisible && FActiveList) {
            vesk::SendMessage(FActiveList->GetHandle(), msg, Message.WParam, Message.LParam);
            return;
        }
    }
    TInplaceEdit::WndProc(Message);
}

void TInplaceEditList::StopTracking() {
    if (!FTracking) return;
    // A point outside the button releases it and repaints it. FTracking is cleared before the
    // capture is given up, so a nested call returns at once.
    TrackButton(-1, -1);
    FTracking = false;
    SetMouseCapture(false);
}

void TInplaceEditList::TrackButton(Integer X, Integer Y) {
    const bool pressed = ButtonRect().Contains(TPoint(X, Y));
    // Repaints the button alone, and only when its state changes, since this runs for every mouse
    // move while tracking.
    if (FPressed == pressed) return;
    FPressed = pressed;
    if (HandleAllocated()) {
        const TRect r = ButtonRect();
        vesk::InvalidateRect(GetHandle(), &r, false);
    }
}

void TInplaceEditList::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    if (Button == mbLeft && FEditStyle != esSimple && OverButton(TPoint(X, Y))) {
        if (FListVisible) {
            // A press on the button of an open list closes it without taking the selection.
            CloseUp(false);
        } else {
            SetMouseCapture(true);
            FTracking = true;
            TrackButton(X, Y);
            if (FActiveList) DropDown();
        }
    }
    // The base class moves the caret only for a press inside TextRect, which leaves out the
    // button.
    TInplaceEdit::MouseDown(Button, Shift, X, Y);
}

void TInplaceEditList::MouseMove(TShiftState Shift, Integer X, Integer Y) {
    if (FTracking) {
        TrackButton(X, Y);
        if (FListVisible && FActiveList) {
            // Editor and list are separate windows, so the point is converted by way of the
            // screen.
            const TPoint listPos = FActiveList->ScreenToClient(ClientToScreen(TPoint(X, Y)));
            if (FActiveList->GetClientRect().Contains(listPos)) {
                // The press continues in the list, which takes the mouse from here.
                StopTracking();
                vesk::SendMessage(FActiveList->GetHandle(), WM_LBUTTONDOWN, 0, PointToLParam(listPos));
                return;
            }
        }
    }
    TInplaceEdit::MouseMove(Shift, X, Y);
}

void TInplaceEditList::MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    // Read before StopTracking, which resets it. A release outside the button finds it false and
    // does not click.
    const bool wasPressed = FPressed;
    StopTracking();
    if (Button == mbLeft && FEditStyle == esEllipsis && wasPressed) DoEditButtonClick();
    TInplaceEdit::MouseUp(Button, Shift, X, Y);
}

void TInplaceEditList::WMKillFocus(TMessage& Message) {
    TInplaceEdit::WMKillFocus(Message);
    CloseUp(false);
}

void TInplaceEditList::CMCancelMode(TMessage& Message) {
    // A press elsewhere closes the list; the editor's own presses and the list's do not.
    const auto* sender = reinterpret_cast<TControl*>(Message.LParam);
    if (sender != this && sender != FActiveList) CloseUp(false);
    TInplaceEdit::CMCancelMode(Message);
}

void TInplaceEditList::WMCancelMode(TMessage& Message) {
    StopTracking();
    TInplaceEdit::WMCancelMode(Message);
}

void TInplaceEditList::WMLButtonDblClk(TMessage& Message) {
    // A double click on the button stops here, so it does not reach the grid as a double click in
    // the cell.
    if (FEditStyle != esSimple && OverButton(TWMMouse(Message).Pos())) return;
    TInplaceEdit::WMLButtonDblClk(Message);
}

void TInplaceEditList::Paint() {
    // The base class fills the whole client area, so the button has to be drawn after it.
    TInplaceEdit::Paint();
    if (FEditStyle == esSimple) return;
    TCanvas* canvas = GetCanvas();
    TRect r = ButtonRect();
    HDC dc = canvas->GetHandle();
    if (FEditStyle == esPickList) {
        Cardinal flags = 0;
        // A pick-list style without a list to open shows a disabled arrow.
        if (!FActiveList) flags = DFCS_INACTIVE;
        else if (FPressed) flags = DFCS_FLAT | DFCS_PUSHED;
        DrawFrameControl(dc, r, DFC_SCROLL, flags | DFCS_SCROLLCOMBOBOX);
    } else {
        DrawEdge(dc, r, EDGE_RAISED, BF_RECT | BF_MIDDLE | (FPressed ? BF_FLAT : 0));
        const TRect b = ButtonRect();
        // Three square dots, shifted by a pixel while pressed. For a 17-pixel button at 83 and a
        // height of 20, x is 90, y is 9 and w is 2, so the dots start at 86, 90 and 94.
        const Integer x = b.Left + (b.Width() >> 1) - 1 + (FPressed ? 1 : 0);
        const Integer y = b.Top + (b.Height() >> 1) - 1 + (FPressed ? 1 : 0);
        const Integer w = std::max(1, FButtonWidth >> 3);
        canvas->GetBrush()->SetColor(clBlack);
        canvas->FillRect(TRect(x, y, x + w, y + w));
        canvas->FillRect(TRect(x - 2 * w, y, x - w, y + w));
        canvas->FillRect(TRect(x + 2 * w, y, x + 3 * w, y + w));
    }
}

}  // namespace vesk
