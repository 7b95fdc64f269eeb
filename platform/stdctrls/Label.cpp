/*
 * Measures and draws a static text, and moves the focus to a linked control when the text's
 * accelerator is typed. Measuring and painting share TextFlags, so the size AdjustBounds computes
 * matches what Paint draws. Setters and messages that change the text's extent go through
 * AdjustBounds, which does nothing while the component is being loaded; Loaded then fits the
 * bounds once.
 */
#include "platform/stdctrls/Label.h"

#include "platform/controls/AccelChar.h"
#include "platform/controls/ControlPublish.h"
#include "platform/graphics/GdiUtils.h"

namespace vesk {

VESK_IMPLEMENT_CLASS(TLabel);

TLabel::TLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    FControlStyle.Include(csReplicatable);
    FColor = clBtnFace;
    FParentColor = true;
    FWidth = 65;
    FHeight = 17;
}

void TLabel::SetAlignment(TAlignment v) {
    if (FAlignment == v) return;
    FAlignment = v;
    Invalidate();
}

void TLabel::SetAutoSize(bool v) {
    if (FAutoSize == v) return;
    FAutoSize = v;
    AdjustBounds();
}

void TLabel::SetFocusControl(TWinControl* v) {
    if (FFocusControl == v) return;
    // The linked control is not owned. Each one is asked to announce its destruction, and
    // Notification then clears the pointer, so the request to the old control is withdrawn before
    // the link changes.
    if (FFocusControl) FFocusControl->RemoveFreeNotification(this);
    FFocusControl = v;
    if (v) v->FreeNotification(this);
}

void TLabel::SetLayout(TTextLayout v) {
    if (FLayout == v) return;
    FLayout = v;
    Invalidate();
}

void TLabel::SetShowAccelChar(bool v) {
    if (FShowAccelChar == v) return;
    FShowAccelChar = v;
    AdjustBounds();
    Invalidate();
}

void TLabel::SetTransparent(bool v) {
    if (FTransparent == v) return;
    FTransparent = v;
    Invalidate();
}

void TLabel::SetWordWrap(bool v) {
    if (FWordWrap == v) return;
    FWordWrap = v;
    AdjustBounds();
    Invalidate();
}

void TLabel::Loaded() {
    TGraphicControl::Loaded();
    // Has to follow the inherited call, because AdjustBounds returns early while csLoading is set.
    AdjustBounds();
}

void TLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == FFocusControl) FFocusControl = nullptr;
}

Cardinal TLabel::TextFlags() const {
    Cardinal flags = DT_EXPANDTABS;
    if (FWordWrap) flags |= DT_WORDBREAK;
    if (!FShowAccelChar) flags |= DT_NOPREFIX;
    if (FAlignment == taRightJustify) flags |= DT_RIGHT;
    else if (FAlignment == taCenter) flags |= DT_CENTER;
    return DrawTextBiDiModeFlags(flags);
}

void TLabel::AdjustBounds() {
    if (!FAutoSize || FComponentState.Contains(csLoading) || FComponentState.Contains(csReading)) return;
    TCanvas* c = detail::MeasureCanvas();
    c->SetFont(FFont.get());
    // With word wrap the current width is the limit to wrap at and the height follows; without it
    // the text sets both.
    TRect r(0, 0, FWordWrap ? FWidth : 0, 0);
    // An empty caption is measured as a space, so the label keeps the height of one line.
    const String text = FText.empty() ? String(" ") : FText;
    // The alignment flags are dropped because r.Right is read below as the plain text width,
    // counted from 0.
    DrawText(c, text, r, (TextFlags() & ~(DT_CENTER | DT_RIGHT)) | DT_CALCRECT);
    Integer left = FLeft;
    // Right-to-left reading swaps the sides, so a left-justified label then holds its right edge.
    // Going from width 65 to 40, a right-aligned label moves 25 to the right and a centred one 12.
    const bool rightAligned = (FAlignment == taRightJustify) != UseRightToLeftAlignment();
    if (FAlignment == taCenter) left += (FWidth - r.Right) / 2;
    else if (rightAligned) left += FWidth - r.Right;
    SetBounds(left, FTop, r.Right, r.Bottom);
}

void TLabel::Paint() {
    TCanvas* c = GetCanvas();
    const TRect client = GetClientRect();
    if (!FTransparent) {
        c->GetBrush()->SetColor(FColor);
        c->GetBrush()->SetStyle(bsSolid);
        c->FillRect(client);
    }
    c->SetFont(FFont.get());
    TRect r = client;
    const Cardinal flags = TextFlags();
    if (FLayout != tlTop) {
        TRect calc = r;
        DrawText(c, FText, calc, flags | DT_CALCRECT);
        // Free height around the text: with a client height of 50 and text of 13 it is 37, so the
        // text starts at 37 for bottom layout or 18 for centre.
        const Integer dy = r.Height() - calc.Height();
        r.Top += FLayout == tlBottom ? dy : dy / 2;
    }
    detail::DrawCaptionText(c, FText, r, flags, FEnabled);
}

void TLabel::Dispatch(TMessage& Message) {
    if (Message.Msg == CM_DIALOGCHAR) {
        CMDialogChar(Message);
        return;
    }
    TGraphicControl::Dispatch(Message);
}

void TLabel::CMTextChanged(TMessage& Message) {
    TGraphicControl::CMTextChanged(Message);
    AdjustBounds();
}

void TLabel::CMFontChanged(TMessage& Message) {
    TGraphicControl::CMFontChanged(Message);
    AdjustBounds();
}

void TLabel::CMDialogChar(TMessage& Message) {
    // Without accelerator display an ampersand is plain text, so it must not act as a shortcut
    // either. Result stays as it was on each early return.
    if (!FFocusControl || !FShowAccelChar || !FEnabled || !IsAccel(static_cast<TKeyChar>(Message.WParam), FText))
        return;
    if (!FFocusControl->CanFocus()) return;
    FFocusControl->SetFocus();
    Message.Result = 1;
}

VESK_PUBLISH(TLabel) {
    publish::Control(Prop);
    publish::Caption(Prop);
    publish::ColorAndFont(Prop, clBtnFace, true);
    Prop.Enum("Alignment", kAlignmentInfo, &TLabel::GetAlignment, &TLabel::SetAlignment).Default(taLeftJustify);
    Prop.Boolean("AutoSize", &TLabel::GetAutoSize, &TLabel::SetAutoSize).Default(true);
    Prop.Component("FocusControl", &TLabel::GetFocusControl, &TLabel::SetFocusControl);
    Prop.Enum("Layout", kTextLayoutInfo, &TLabel::GetLayout, &TLabel::SetLayout).Default(tlTop);
    Prop.Boolean("ShowAccelChar", &TLabel::GetShowAccelChar, &TLabel::SetShowAccelChar).Default(true);
    Prop.Boolean("Transparent", &TLabel::GetTransparent, &TLabel::SetTransparent).Default(false);
    Prop.Boolean("WordWrap", &TLabel::GetWordWrap, &TLabel::SetWordWrap).Default(false);
}

}  // namespace vesk
