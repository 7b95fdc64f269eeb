// The native single-line editor behind the grid's in-place editor. platform/qt supplies it over
// the editor's window; without a display (or in a test that wants none) the editor keeps its
// text itself and works the same through its messages.
#pragma once

#include <functional>
#include <memory>

#include "platform/classes/Alignment.h"
#include "platform/controls/Messages.h"

namespace vesk {

class TFont;

// What the native editor reports to the control that hosts it.
struct TNativeLineEditEvents {
    // A key pressed in the native editor, with the text it would type. The host runs it
    // through its key messages; false means the native editor must not apply it.
    std::function<bool(Word VKey, TShiftState Shift, const String& Text)> Key;
    // The text changed through the native editor's own doing (its context menu, an input
    // method, dragged text); changes made through the calls of TNativeLineEdit are not reported.
    std::function<void()> TextEdited;
    // A double click on the text (host client coordinates).
    std::function<void(TPoint Pos)> DoubleClick;
};

class TNativeLineEdit {
public:
    virtual ~TNativeLineEdit() = default;
    virtual String GetText() const = 0;
    virtual void SetText(const String& Text) = 0;
    // A mask in the native editor's own syntax (see EditMaskToInputMask); empty for none.
    virtual void SetInputMask(const String& Mask) = 0;
    virtual void SetMaxLength(Integer Chars) = 0;  // 0: no limit
    virtual void SetReadOnly(bool ReadOnly) = 0;
    // Selection in characters; the caret stays at its end.
    virtual void SetSelection(Integer Start, Integer Length) = 0;
    virtual Integer GetSelStart() const = 0;
    virtual Integer GetSelLength() const = 0;
    // Applies an editing key that types nothing (arrows, Home, End, Delete).
    virtual void ApplyKey(Word VKey, TShiftState Shift) = 0;
    // Typed text at the caret, replacing the selection (respecting mask and limit).
    virtual void Insert(const String& Text) = 0;
    virtual void Backspace() = 0;
    virtual void Copy() = 0;
    virtual void Cut() = 0;
    virtual void Paste() = 0;
    // Where the text goes inside the host window (client coordinates).
    virtual void SetTextRect(const TRect& Rect) = 0;
    virtual void SetFont(TFont* Font) = 0;
    virtual void SetColors(Integer Color, Integer TextColor) = 0;
    virtual void SetAlignment(TAlignment Alignment) = 0;
    virtual void SetFocus() = 0;
};

using TNativeLineEditFactory =
    std::function<std::unique_ptr<TNativeLineEdit>(HWND Host, TNativeLineEditEvents Events)>;

// The display installs its factory (nullptr removes it); answers the one it replaces.
TNativeLineEditFactory SetNativeLineEditFactory(TNativeLineEditFactory Factory);
// A native editor over Host, or nullptr when the display offers none.
std::unique_ptr<TNativeLineEdit> CreateNativeLineEdit(HWND Host, TNativeLineEditEvents Events);

// The platform's edit mask ("!99/99/0000;1;_": mask, whether literals are kept, blank
// character) in the native editor's syntax.
String EditMaskToInputMask(const String& EditMask);

}  // namespace vesk
