/*
 * Draws an etched frame broken by a caption, keeps child controls clear of both, and moves the
 * focus when the caption's accelerator is typed. The font's text height ties drawing to layout:
 * Paint places the frame by it and AdjustClientRect insets the children by it, so a font change
 * has to realign as well as repaint. Dispatch takes CM_DIALOGCHAR for the accelerator and hands
 * other messages to the base class.
 */
#include "platform/stdctrls/GroupBox.h"

#include "platform/controls/AccelChar.h"
#include "platform/controls/ControlPublish.h"
#include "platform/graphics/GdiUtils.h"
#include "platform/stdctrls/StdCtrlsEnums.h"

namespace vesk {

VESK_IMPLEMENT_CLASS(TGroupBox);

namespace {
Integer CaptionHeight(TFont* font) {
    TCanvas* c = detail::MeasureCanvas();
    c->SetFont(font);
    return c->TextHeight("0");
}
}  // namespace

TGroupBox::TGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
    FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks,
                                  csReplicatable};
    FColor = clBtnFace;
    FParentColor = true;
    FWidth = 185;
    FHeight = 105;
}

void TGroupBox::AdjustClientRect(TRect& Rect) {
    TCustomControl::AdjustClientRect(Rect);
    // With a text height of 13 the children's area starts 15 below the inherited top: 13 for the
    // caption and 2 from the inset.
    Rect.Top += CaptionHeight(FFont.get());
    Rect.Inflate(-2, -2);
}

void TGroupBox::Paint() {
    TCanvas* c = GetCanvas();
    const TRect client = GetClientRect();
    c->GetBrush()->SetColor(FColor);
    c->GetBrush()->SetStyle(bsSolid);
    c->FillRect(client);
    c->SetFont(FFont.get());
    const Integer h = c->TextHeight("0");
    TRect frame = client;
    frame.Top += h / 2;
    DrawEdge(c->GetHandle(), frame, EDGE_ETCHED, BF_RECT);
    if (FText.empty()) return;
    TRect text(0, 0, 0, h);
    DrawText(c, FText, text, DT_CALCRECT | DT_SINGLELINE);
    const Integer left = UseRightToLeftAlignment() ? client.Right - 8 - text.Width() : 8;
    text.Offset(left, 0);
    // Covers the stretch of frame behind the caption, so it has to come after DrawEdge and before
    // the text.
    c->FillRect(text);
    detail::DrawCaptionText(c, FText, text, DrawTextBiDiModeFlags(DT_SINGLELINE), FEnabled);
}

void TGroupBox::Dispatch(TMessage& Message) {
    if (Message.Msg == CM_DIALOGCHAR) {
        CMDialogChar(Message);
        return;
    }
    TCustomControl::Dispatch(Message);
}

void TGroupBox::CMDialogChar(TMessage& Message) {
    if (!IsAccel(static_cast<TKeyChar>(Message.WParam), FText) || !CanFocus()) return;
    // With no control to focus, Result is left as it was and the key is not reported as handled.
    if (TWinControl* first = FindNextControl(nullptr, true, true, false)) {
        first->SetFocus();
        Message.Result = 1;
    }
}

void TGroupBox::CMTextChanged(TMessage& Message) {
    TCustomControl::CMTextChanged(Message);
    Invalidate();
}

void TGroupBox::CMFontChanged(TMessage& Message) {
    TCustomControl::CMFontChanged(Message);
    Realign();
    Invalidate();
}

VESK_PUBLISH(TGroupBox) {
    publish::Control(Prop);
    publish::Caption(Prop);
    publish::ColorAndFont(Prop, clBtnFace, true);
    publish::WinControl(Prop, false);
}

}  // namespace vesk
