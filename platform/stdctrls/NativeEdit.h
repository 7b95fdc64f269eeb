// The native text editors behind TEdit, TMemo and the edit part of TComboBox. platform/qt
// supplies them over the control's window; without a display the controls keep their text
// themselves and work the same through their messages.
#pragma once

#include <functional>
#include <memory>

#include "platform/controls/Messages.h"

namespace vesk {

class TFont;

struct TNativeEditEvents {
    // A key pressed in the native editor, with the text it types. The host runs it through
    // its key messages; false means the editor must not apply it.
    std::function<bool(Word VKey, TShiftState Shift, const String& Text)> Key;
    // The text changed in the editor (typing, pasting, an input method).
    std::function<void()> Changed;
};

class TNativeEdit {
public:
    virtual ~TNativeEdit() = default;
    // Line breaks are "\n" both ways.
    virtual String GetText() const = 0;
    virtual void SetText(const String& Text) = 0;
    virtual void SetReadOnly(bool ReadOnly) = 0;
    virtual void SetMaxLength(Integer Chars) = 0;  // 0: no limit (single line only)
    virtual void SetPasswordChar(char32_t Char) = 0;  // 0: plain text (single line only)
    virtual void SetWordWrap(bool Wrap) = 0;         // multi-line only
    virtual void SetScrollBars(bool Horizontal, bool Vertical) = 0;
    virtual void SetAlignment(int Alignment) = 0;    // a TAlignment value
    // In characters; the caret stays at the end of the selection.
    virtual void SetSelection(Integer Start, Integer Length) = 0;
    virtual Integer GetSelStart() const = 0;
    virtual Integer GetSelLength() const = 0;
    virtual void SetTextRect(const TRect& Rect) = 0;
    virtual void SetFont(TFont* Font) = 0;
    virtual void SetColors(Integer Color, Integer TextColor) = 0;
    virtual void SetFocus() = 0;
    virtual void Copy() = 0;
    virtual void Cut() = 0;
    virtual void Paste() = 0;
};

using TNativeEditFactory =
    std::function<std::unique_ptr<TNativeEdit>(HWND Host, bool MultiLine, TNativeEditEvents Events)>;

// The display installs its factory (nullptr removes it); answers the one it replaces.
TNativeEditFactory SetNativeEditFactory(TNativeEditFactory Factory);
// A native editor over Host, or nullptr when the display offers none.
std::unique_ptr<TNativeEdit> CreateNativeEdit(HWND Host, bool MultiLine, TNativeEditEvents Events);

}  // namespace vesk
