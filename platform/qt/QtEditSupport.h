// What the native editors share: Qt keys as virtual keys and back, our colours and fonts as
// Qt's.
#pragma once

#include <QColor>
#include <QFont>
#include <QKeyEvent>

#include "platform/controls/Messages.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/GraphicsBackend.h"

namespace vesk::qtedit {

struct TKeyMap {
    int Qt;
    Word VK;
};

// Both lookups take the first match, so order matters where two Qt keys share a virtual key:
// QtKey(VK_TAB) gives Key_Tab, not Key_Backtab, and QtKey(VK_RETURN) gives Key_Return, not
// Key_Enter.
inline constexpr TKeyMap kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},  {Qt::Key_Tab, VK_TAB},        {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},   {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},     {Qt::Key_PageUp, VK_PRIOR},   {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},         {Qt::Key_Home, VK_HOME},      {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},           {Qt::Key_Right, VK_RIGHT},    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},   {Qt::Key_Delete, VK_DELETE},  {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
};

inline Word VirtualKey(const QKeyEvent* e) {
    const int key = e->key();
    // Qt uses the same key code for plus and minus on the keypad and the main keys; only the
    // modifier tells them apart. On the main keys they end at 0.
    if (e->modifiers() & Qt::KeypadModifier) {
        if (key == Qt::Key_Plus) return VK_ADD;
        if (key == Qt::Key_Minus) return VK_SUBTRACT;
    }
    for (const TKeyMap& k : kKeys)
        if (k.Qt == key) return k.VK;
    // Both ranges run without gaps, so the offset carries over: Key_F5 gives VK_F1 + 4.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return static_cast<Word>(VK_F1 + (key - Qt::Key_F1));
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return static_cast<Word>(key);
    return 0;
}

// Reverses the table only: letters, digits, function keys and keypad plus and minus give 0, which
// the line editor's ApplyKey ignores.
inline int QtKey(Word vk) {
    for (const TKeyMap& k : kKeys)
        if (k.VK == vk) return k.Qt;
    return 0;
}

inline QColor ToQColor(TColor c) {
    const TColorRef rgb = ColorToRGB(c);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

inline QFont ToQFont(TFont* font) {
    const backend::TFontDesc& d = backend::FontDescription(font->GetHandle());
    QFont f(QString::fromStdString(backend::ResolvedFamily(d.Name, d.Pitch)));
    // A negative height is the pixel size itself (-11 gives 11); a positive one is a cell height,
    // scaled by a fixed ratio (13 gives 10). Qt needs a size above 0, hence the lower bound.
    f.setPixelSize(std::max(1, d.Height < 0 ? -d.Height : d.Height * 10 / 13));
    f.setBold(d.Style.Contains(fsBold));
    f.setItalic(d.Style.Contains(fsItalic));
    f.setUnderline(d.Style.Contains(fsUnderline));
    f.setStrikeOut(d.Style.Contains(fsStrikeOut));
    f.setKerning(false);
    return f;
}

// The modifiers of a key event into the platform's key state and as a shift state.
inline TShiftState SyncModifiers(Qt::KeyboardModifiers m) {
    // Released modifiers are written too, so a key let go while another window had the focus does
    // not stay down.
    SetKeyDown(VK_SHIFT, (m & Qt::ShiftModifier) != 0);
    SetKeyDown(VK_CONTROL, (m & Qt::ControlModifier) != 0);
    SetKeyDown(VK_MENU, (m & Qt::AltModifier) != 0);
    TShiftState shift;
    if (m & Qt::ShiftModifier) shift += ssShift;
    if (m & Qt::ControlModifier) shift += ssCtrl;
    if (m & Qt::AltModifier) shift += ssAlt;
    return shift;
}

}  // namespace vesk::qtedit
