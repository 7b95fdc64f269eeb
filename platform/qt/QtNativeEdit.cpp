// The native editors of TEdit and TMemo: a QLineEdit or a QPlainTextEdit filling the text
// rectangle of the control's window.
//   key press → TNativeEditEvents::Key (the control's WM_KEYDOWN / WM_CHAR and its handlers)
//   → applied by Qt unless the control took it; every change of the text → Changed
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "platform/controls/Windows.h"
#include "platform/graphics/Graphics.h"
#include "platform/graphics/GraphicsBackend.h"
#include "platform/qt/QtApp.h"
#include "platform/qt/QtEditSupport.h"
#include "platform/qt/QtEmbed.h"
#include "platform/stdctrls/NativeEdit.h"

namespace vesk {

namespace {

using qtedit::ToQColor;
using qtedit::ToQFont;
using qtedit::VirtualKey;

// Asks the host about a key; Tab and Esc never reach Qt's own focus chain.
template <typename Base>
class TKeyFilter : public Base {
public:
    using Base::Base;
    // Returns whether Qt is to apply the key itself; with no function set, Qt applies each key.
    std::function<bool(QKeyEvent*)> OnKey;

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::ShortcutOverride) {
            // Accepting the override makes Qt deliver a shortcut combination here as a plain key
            // press, so OnKey is asked before a shortcut can fire.
            e->accept();
            return true;
        }
        if (e->type() == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(e);
            // The base event would spend Tab on moving the focus, so both Tab forms go to the key
            // handler directly.
            if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
                keyPressEvent(k);
                return true;
            }
        }
        return Base::event(e);
    }
    void keyPressEvent(QKeyEvent* e) override {
        if (!OnKey || OnKey(e)) Base::keyPressEvent(e);
        // Accepted even when the host took the key or Qt had no use for it; an ignored event would
        // climb to the parent window widget, which would post the same key a second time.
        e->accept();
    }
};

// One of FLine and FMemo is set for the object's whole life and the other stays null; FWidget
// points at the same widget for calls common to both. Methods choose the branch by testing these
// pointers.
class TQtEdit final : public TNativeEdit {
public:
    TQtEdit(QWidget* parent, bool multiLine, TNativeEditEvents events) : FEvents(std::move(events)) {
        auto onKey = [this](QKeyEvent* e) {
            if (!FEvents.Key) return true;
            const TShiftState shift = qtedit::SyncModifiers(e->modifiers());
            // Both Enter keys report a carriage return, whatever text Qt attached to the event.
            const QString text = (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) ? QStringLiteral("\r") : e->text();
            return FEvents.Key(VirtualKey(e), shift, text.toStdString());
        };
        if (multiLine) {
            auto* w = new TKeyFilter<QPlainTextEdit>(parent);
            w->OnKey = onKey;
            w->setFrameShape(QFrame::NoFrame);
            QObject::connect(w, &QPlainTextEdit::textChanged, [this] { Changed(); });
            FMemo = w;
            FWidget = w;
        } else {
            auto* w = new TKeyFilter<QLineEdit>(parent);
            w->OnKey = onKey;
            w->setFrame(false);
            QObject::connect(w, &QLineEdit::textChanged, [this](const QString&) { Changed(); });
            FLine = w;
            FWidget = w;
        }
        // Focus given to the host's widget now lands in the editor; SimulateKey follows the same
        // proxy.
        parent->setFocusProxy(FWidget);
        FWidget->show();
    }
    ~TQtEdit() override {
        if (QWidget* p = FWidget->parentWidget()) p->setFocusProxy(nullptr);
        delete FWidget;
    }

    String GetText() const override {
        return (FLine ? FLine->text() : FMemo->toPlainText()).toStdString();
    }
    void SetText(const String& Text) override {
        // Setting the text emits textChanged before the call returns; the raised counter makes
        // Changed swallow it, so the control is not told of its own assignment.
        ++FQuiet;
        if (FLine) FLine->setText(QString::fromStdString(Text));
        else FMemo->setPlainText(QString::fromStdString(Text));
        --FQuiet;
    }
    void SetReadOnly(bool ReadOnly) override {
        if (FLine) FLine->setReadOnly(ReadOnly);
        else FMemo->setReadOnly(ReadOnly);
    }
    void SetMaxLength(Integer Chars) override {
        // Zero or less means no limit of the control's own and restores 32767, QLineEdit's
        // default. A memo ignores the limit.
        if (FLine) FLine->setMaxLength(Chars > 0 ? Chars : 32767);
    }
    void SetPasswordChar(char32_t Char) override {
        // Only zero or non-zero counts: Qt draws its own mask character, not the one passed in.
        if (FLine) FLine->setEchoMode(Char ? QLineEdit::Password : QLineEdit::Normal);
    }
    void SetWordWrap(bool Wrap) override {
        if (FMemo) FMemo->setLineWrapMode(Wrap ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    }
    void SetScrollBars(bool Horizontal, bool Vertical) override {
        if (!FMemo) return;
        FMemo->setHorizontalScrollBarPolicy(Horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
        FMemo->setVerticalScrollBarPolicy(Vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    }
    void SetAlignment(int Alignment) override {
        // 1 is right, 2 is centre and other values are left; a memo keeps its alignment.
        const Qt::Alignment a = Alignment == 1 ? Qt::AlignRight : Alignment == 2 ? Qt::AlignHCenter : Qt::AlignLeft;
        if (FLine) FLine->setAlignment(a | Qt::AlignVCenter);
    }
    void SetSelection(Integer Start, Integer Length) override {
        if (FLine) {
            // Without a length only the caret moves, which also drops an earlier selection.
            if (Length > 0) FLine->setSelection(Start, Length);
            else FLine->setCursorPosition(Start);
            return;
        }
        QTextCursor c = FMemo->textCursor();
        c.setPosition(Start);
        // Keeping the anchor at Start turns the move into a selection: Start 3 and Length 4 select
        // positions 3 to 7, with the caret at 7.
        c.setPosition(Start + Length, QTextCursor::KeepAnchor);
        FMemo->setTextCursor(c);
    }
    Integer GetSelStart() const override {
        // QLineEdit gives -1 as selection start when nothing is selected, so the caret position
        // stands in.
        if (FLine) return FLine->hasSelectedText() ? FLine->selectionStart() : FLine->cursorPosition();
        return FMemo->textCursor().selectionStart();
    }
    Integer GetSelLength() const override {
        if (FLine) return FLine->hasSelectedText() ? static_cast<Integer>(FLine->selectedText().size()) : 0;
        const QTextCursor c = FMemo->textCursor();
        return c.selectionEnd() - c.selectionStart();
    }
    void SetTextRect(const TRect& R) override { FWidget->setGeometry(R.Left, R.Top, R.Width(), R.Height()); }
    void SetFont(TFont* Font) override { FWidget->setFont(ToQFont(Font)); }
    void SetColors(Integer Color, Integer TextColor) override {
        QPalette p = FWidget->palette();
        p.setColor(QPalette::Base, ToQColor(Color));
        p.setColor(QPalette::Text, ToQColor(TextColor));
        p.setColor(QPalette::Highlight, ToQColor(clHighlight));
        p.setColor(QPalette::HighlightedText, ToQColor(clHighlightText));
        FWidget->setPalette(p);
    }
    void SetFocus() override { FWidget->setFocus(Qt::OtherFocusReason); }
    void Copy() override {
        if (FLine) FLine->copy();
        else FMemo->copy();
    }
    void Cut() override {
        if (FLine) FLine->cut();
        else FMemo->cut();
    }
    void Paste() override {
        if (FLine) FLine->paste();
        else FMemo->paste();
    }

private:
    void Changed() {
        if (FQuiet == 0 && FEvents.Changed) FEvents.Changed();
    }
    TNativeEditEvents FEvents;
    QWidget* FWidget = nullptr;
    QLineEdit* FLine = nullptr;
    QPlainTextEdit* FMemo = nullptr;
    // Depth of running SetText calls; Changed reports only at zero.
    int FQuiet = 0;
};

// Registers the factory during static initialization. It yields null when there is no Qt
// application or the host has no widget, so its caller must be ready for no editor.
const bool kRegistered = [] {
    SetNativeEditFactory([](HWND host, bool multiLine, TNativeEditEvents events) -> std::unique_ptr<TNativeEdit> {
        if (!QtApplicationExists()) return nullptr;
        QWidget* parent = WindowWidget(host);
        if (!parent) return nullptr;
        return std::make_unique<TQtEdit>(parent, multiLine, std::move(events));
    });
    return true;
}();

}  // namespace

}  // namespace vesk
