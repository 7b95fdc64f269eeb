// The native line editor behind the grid's in-place editor: a QLineEdit inside the editor's
// window.
//   key press in the QLineEdit → TNativeLineEditEvents::Key (the control's WM_KEYDOWN/WM_CHAR)
//   → ApplyKey / Insert / Backspace back here, each applied to the QLineEdit directly
//   edits Qt makes on its own (context menu, input method) → TextEdited
#include "platform/qt/QtEmbed.h"
#include <QApplication>
#include <QMouseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>

#include "platform/controls/Windows.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/GraphicsBackend.h"
#include "platform/grids/NativeLineEdit.h"
#include "platform/qt/QtApp.h"

namespace vesk {

namespace {

struct TKeyMap {
    int Qt;
    Word VK;
};

constexpr TKeyMap kKeys[] = {
    {Qt::Key_Backspace, VK_BACK},  {Qt::Key_Tab, VK_TAB},        {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},   {Qt::Key_Enter, VK_RETURN},   {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},     {Qt::Key_PageUp, VK_PRIOR},   {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},         {Qt::Key_Home, VK_HOME},      {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},           {Qt::Key_Right, VK_RIGHT},    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},   {Qt::Key_Delete, VK_DELETE},  {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},
};

Word VirtualKey(const QKeyEvent* e) {
    const int key = e->key();
    if (e->modifiers() & Qt::KeypadModifier) {
        if (key == Qt::Key_Plus) return VK_ADD;
        if (key == Qt::Key_Minus) return VK_SUBTRACT;
    }
    for (const TKeyMap& k : kKeys)
        if (k.Qt == key) return k.VK;
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return static_cast<Word>(VK_F1 + (key - Qt::Key_F1));
    if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9)) return static_cast<Word>(key);
    return 0;
}

int QtKey(Word vk) {
    for (const TKeyMap& k : kKeys)
        if (k.VK == vk) return k.Qt;
    return 0;
}

QColor ToQColor(TColor c) {
    const TColorRef rgb = ColorToRGB(c);
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

class TQtLineEdit;

class TQtLineEditWidget final : public QLineEdit {
public:
    TQtLineEditWidget(QWidget* parent, TQtLineEdit* owner) : QLineEdit(parent), FOwner(owner) {
        setFrame(false);
        // The text sits where the grid draws its cell texts.
        setAlignment(Qt::AlignLeft | Qt::AlignTop);
        setTextMargins(0, 0, 0, 0);
        setContentsMargins(0, 0, 0, 0);
        setContextMenuPolicy(Qt::DefaultContextMenu);
    }
    // Applies a key to the line edit itself, bypassing the host.
    void Apply(QKeyEvent* e) {
        FApplying = true;
        QLineEdit::keyPressEvent(e);
        FApplying = false;
    }

protected:
    bool event(QEvent* e) override {
        // Tab belongs to the grid, not to Qt's focus chain.
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
                keyPressEvent(k);
                return true;
            }
        }
        if (e->type() == QEvent::ShortcutOverride) {
            e->accept();  // every key reaches keyPressEvent
            return true;
        }
        return QLineEdit::event(e);
    }
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;

private:
    TQtLineEdit* FOwner;
    bool FApplying = false;
};

class TQtLineEdit final : public TNativeLineEdit {
public:
    TQtLineEdit(QWidget* parent, TNativeLineEditEvents events) : FEvents(std::move(events)) {
        FEdit = new TQtLineEditWidget(parent, this);
        parent->setFocusProxy(FEdit);
        QObject::connect(FEdit, &QLineEdit::textEdited, [this](const QString&) {
            if (FQuiet == 0 && FEvents.TextEdited) FEvents.TextEdited();
        });
        FEdit->show();
    }
    ~TQtLineEdit() override {
        if (FEdit) {
            if (QWidget* p = FEdit->parentWidget()) p->setFocusProxy(nullptr);
            delete FEdit;
        }
    }

    bool Key(QKeyEvent* e) {
        if (!FEvents.Key) return true;
        SyncModifiers(e->modifiers());
        TShiftState shift;
        if (e->modifiers() & Qt::ShiftModifier) shift += ssShift;
        if (e->modifiers() & Qt::ControlModifier) shift += ssCtrl;
        if (e->modifiers() & Qt::AltModifier) shift += ssAlt;
        // Control characters come through as the platform's control codes (Ctrl+V = 22).
        const QString text = e->key() == Qt::Key_Enter ? QStringLiteral("\r") : e->text();
        return FEvents.Key(VirtualKey(e), shift, text.toStdString());
    }
    void KeyUp(QKeyEvent* e) { SyncModifiers(e->modifiers()); }
    void DoubleClick(QPoint p) {
        if (FEvents.DoubleClick) FEvents.DoubleClick(TPoint(p.x(), p.y()));
    }

    String GetText() const override { return FEdit->text().toStdString(); }
    void SetText(const String& Text) override {
        ++FQuiet;
        FEdit->setText(QString::fromStdString(Text));
        --FQuiet;
    }
    void SetInputMask(const String& Mask) override {
        ++FQuiet;
        FEdit->setInputMask(QString::fromStdString(Mask));
        --FQuiet;
    }
    void SetMaxLength(Integer Chars) override { FEdit->setMaxLength(Chars > 0 ? Chars : 32767); }
    void SetReadOnly(bool ReadOnly) override { FEdit->setReadOnly(ReadOnly); }
    void SetSelection(Integer Start, Integer Length) override {
        if (Length > 0) FEdit->setSelection(Start, Length);
        else {
            FEdit->deselect();
            FEdit->setCursorPosition(Start);
        }
    }
    Integer GetSelStart() const override {
        return FEdit->hasSelectedText() ? FEdit->selectionStart() : FEdit->cursorPosition();
    }
    Integer GetSelLength() const override {
        return FEdit->hasSelectedText() ? static_cast<Integer>(FEdit->selectedText().size()) : 0;
    }
    void ApplyKey(Word VKey, TShiftState Shift) override {
        const int key = QtKey(VKey);
        if (key == 0 || VKey == VK_BACK || VKey == VK_RETURN || VKey == VK_ESCAPE || VKey == VK_TAB) return;
        Qt::KeyboardModifiers mods;
        if (Shift.Contains(ssShift)) mods |= Qt::ShiftModifier;
        if (Shift.Contains(ssCtrl)) mods |= Qt::ControlModifier;
        QKeyEvent e(QEvent::KeyPress, key, mods, QString());
        Edit([&] { FEdit->Apply(&e); });
    }
    void Insert(const String& Text) override {
        Edit([&] { FEdit->insert(QString::fromStdString(Text)); });
    }
    void Backspace() override {
        Edit([&] { FEdit->backspace(); });
    }
    void Copy() override { FEdit->copy(); }
    void Cut() override {
        Edit([&] { FEdit->cut(); });
    }
    void Paste() override {
        Edit([&] { FEdit->paste(); });
    }
    void SetTextRect(const TRect& R) override { FEdit->setGeometry(R.Left, R.Top, R.Width(), R.Height()); }
    void SetFont(TFont* Font) override {
        const backend::TFontDesc& d = backend::FontDescription(Font->GetHandle());
        QFont f(QString::fromStdString(backend::ResolvedFamily(d.Name, d.Pitch)));
        f.setPixelSize(std::max(1, d.Height < 0 ? -d.Height : d.Height * 10 / 13));
        f.setBold(d.Style.Contains(fsBold));
        f.setItalic(d.Style.Contains(fsItalic));
        f.setUnderline(d.Style.Contains(fsUnderline));
        f.setStrikeOut(d.Style.Contains(fsStrikeOut));
        f.setKerning(false);
        FEdit->setFont(f);
    }
    void SetColors(Integer Color, Integer TextColor) override {
        QPalette p = FEdit->palette();
        p.setColor(QPalette::Base, ToQColor(Color));
        p.setColor(QPalette::Text, ToQColor(TextColor));
        p.setColor(QPalette::Highlight, ToQColor(clHighlight));
        p.setColor(QPalette::HighlightedText, ToQColor(clHighlightText));
        FEdit->setPalette(p);
    }
    void SetAlignment(TAlignment Alignment) override {
        const Qt::Alignment h = Alignment == taRightJustify ? Qt::AlignRight
                                : Alignment == taCenter     ? Qt::AlignHCenter
                                                            : Qt::AlignLeft;
        FEdit->setAlignment(h | Qt::AlignTop);
    }
    void SetFocus() override { FEdit->setFocus(Qt::OtherFocusReason); }

private:
    // Edits the host asked for are the host's to report.
    template <typename F>
    void Edit(F&& f) {
        ++FQuiet;
        f();
        --FQuiet;
    }
    static void SyncModifiers(Qt::KeyboardModifiers m) {
        SetKeyDown(VK_SHIFT, (m & Qt::ShiftModifier) != 0);
        SetKeyDown(VK_CONTROL, (m & Qt::ControlModifier) != 0);
        SetKeyDown(VK_MENU, (m & Qt::AltModifier) != 0);
    }

    TQtLineEditWidget* FEdit = nullptr;
    TNativeLineEditEvents FEvents;
    int FQuiet = 0;
};

void TQtLineEditWidget::keyPressEvent(QKeyEvent* e) {
    if (FApplying) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    if (FOwner->Key(e)) QLineEdit::keyPressEvent(e);
    e->accept();
}

// The host hears of double clicks (a grid may step through values on them).
void TQtLineEditWidget::mouseDoubleClickEvent(QMouseEvent* e) {
    QLineEdit::mouseDoubleClickEvent(e);
    FOwner->DoubleClick(mapToParent(e->position().toPoint()));
}

void TQtLineEditWidget::keyReleaseEvent(QKeyEvent* e) {
    FOwner->KeyUp(e);
    e->accept();
}

const bool kRegistered = [] {
    SetNativeLineEditFactory([](HWND host, TNativeLineEditEvents events) -> std::unique_ptr<TNativeLineEdit> {
        if (!QtApplicationExists()) return nullptr;
        QWidget* parent = WindowWidget(host);
        if (!parent) return nullptr;
        return std::make_unique<TQtLineEdit>(parent, std::move(events));
    });
    return true;
}();

}  // namespace

}  // namespace vesk
