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

#include "platform/controls/Forms.h"
#include "platform/controls/Windows.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/GraphicsBackend.h"
#include "platform/grids/NativeLineEdit.h"
#include "platform/qt/QtApp.h"
#include "platform/qt/QtEditSupport.h"

namespace vesk {

namespace {

using qtedit::QtKey;
using qtedit::ToQColor;
using qtedit::VirtualKey;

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
    // Every Qt event of the editor passes here, so that no exception of the host's key handling
    // leaves Qt's loop.
    bool event(QEvent* e) override {
        bool handled = false;
        DeliverGuarded([&] { handled = Event(e); });
        return handled;
    }
    bool Event(QEvent* e) {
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
        const TShiftState shift = qtedit::SyncModifiers(e->modifiers());
        // Control characters come through as the platform's control codes (Ctrl+V = 22).
        const QString text = e->key() == Qt::Key_Enter ? QStringLiteral("\r") : e->text();
        return FEvents.Key(VirtualKey(e), shift, text.toStdString());
    }
    void KeyUp(QKeyEvent* e) { qtedit::SyncModifiers(e->modifiers()); }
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
    void SetFont(TFont* Font) override { FEdit->setFont(qtedit::ToQFont(Font)); }
    void SetColors(Integer Color, Integer TextColor) override {
        QPalette p = FEdit->palette();
        p.setColor(QPalette::Base, ToQColor(Color));
        p.setColor(QPalette::Text, ToQColor(TextColor));
        p.setColor(QPalette::Highlight, ToQColor(clHighlight));
        p.setColor(QPalette::HighlightedText, ToQColor(clHighlightText));
        FEdit->setPalette(p);
    }
    void SetAlignment(TAlignment Alignment) override {
        FAlignment = Alignment;
        const Qt::Alignment h = Alignment == taRightJustify ? Qt::AlignRight
                                : Alignment == taCenter     ? Qt::AlignHCenter
                                                            : Qt::AlignLeft;
        FEdit->setAlignment(h | Qt::AlignTop);
    }
    TAlignment GetAlignment() const override { return FAlignment; }
    void SetFocus() override { FEdit->setFocus(Qt::OtherFocusReason); }
    // The QLineEdit shows itself and takes its own presses.
    void Paint(TCanvas*, const TRect&, bool) override {}
    void PressAt(TCanvas*, const TRect&, TPoint) override {}

private:
    // Edits the host asked for are the host's to report.
    template <typename F>
    void Edit(F&& f) {
        ++FQuiet;
        f();
        --FQuiet;
    }

    TQtLineEditWidget* FEdit = nullptr;
    TNativeLineEditEvents FEvents;
    TAlignment FAlignment = taLeftJustify;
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
