/*
 * Draws a container's bevels, border gap and caption, and keeps its aligned children inside that
 * frame. Setters ignore an unchanged value; the others repaint, realign the children or recreate
 * the window, depending on what the property affects. AdjustClientRect and Paint work out the same
 * frame separately, one for the children and one for the drawing, so a change to the bevel
 * arithmetic has to be made in both.
 */
#include "platform/extctrls/Panel.h"

#include "platform/controls/ControlPublish.h"
#include "platform/graphics/GdiUtils.h"
#include "platform/stdctrls/StdCtrlsEnums.h"

namespace vesk {

VESK_IMPLEMENT_CLASS(TCustomPanel);
VESK_IMPLEMENT_CLASS(TPanel);

// The names stand in the order of the TBevelCut values; a new value needs its name at the same
// position.
const TEnumInfo kBevelCutInfo("TBevelCut", {"bvNone", "bvLowered", "bvRaised", "bvSpace"});

TCustomPanel::TCustomPanel(TComponent* AOwner) : TCustomControl(AOwner) {
    FControlStyle = TControlStyle{csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csOpaque,
                                  csDoubleClicks, csReplicatable};
    FColor = clBtnFace;
    FWidth = 185;
    FHeight = 41;
}

void TCustomPanel::SetAlignment(TAlignment v) {
    if (FAlignment == v) return;
    FAlignment = v;
    Invalidate();
}

void TCustomPanel::SetBevelInner(TBevelCut v) {
    if (FBevelInner == v) return;
    FBevelInner = v;
    FrameChanged();
}

void TCustomPanel::SetBevelOuter(TBevelCut v) {
    if (FBevelOuter == v) return;
    FBevelOuter = v;
    FrameChanged();
}

// The value is clamped before it is compared, so setting 0 on a panel whose width is already 1
// does nothing.
void TCustomPanel::SetBevelWidth(Integer v) {
    if (v < 1) v = 1;
    if (FBevelWidth == v) return;
    FBevelWidth = v;
    FrameChanged();
}

void TCustomPanel::SetBorderWidth(Integer v) {
    if (v < 0) v = 0;
    if (FBorderWidth == v) return;
    FBorderWidth = v;
    FrameChanged();
}

void TCustomPanel::SetBorderStyle(TBorderStyle v) {
    if (FBorderStyle == v) return;
    FBorderStyle = v;
    // The border is an extended window style set in CreateParams, so the window is created anew to
    // take it on.
    RecreateWnd();
}

void TCustomPanel::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    if (FBorderStyle == bsSingle) Params.ExStyle |= WS_EX_CLIENTEDGE;
}

void TCustomPanel::FrameChanged() {
    Realign();
    Invalidate();
}

// Each bevel other than bvNone takes BevelWidth, bvSpace included. With BorderWidth 2, BevelWidth
// 1 and both bevels on, the inset is 2 + 1 + 1 = 4 on every side, and a 185 by 41 area leaves 177
// by 33.
void TCustomPanel::AdjustClientRect(TRect& Rect) {
    TCustomControl::AdjustClientRect(Rect);
    Integer inset = FBorderWidth;
    if (FBevelOuter != bvNone) inset += FBevelWidth;
    if (FBevelInner != bvNone) inset += FBevelWidth;
    Rect.Inflate(-inset, -inset);
}

void TCustomPanel::Paint() {
    TCanvas* c = GetCanvas();
    HDC dc = c->GetHandle();
    TRect r = GetClientRect();
    c->GetBrush()->SetColor(FColor);
    c->GetBrush()->SetStyle(bsSolid);
    c->FillRect(r);
    // Each bevel is BevelWidth one-pixel lines of the raised or lowered look; bvSpace only
    // takes the room.
    auto bevel = [&](TBevelCut cut) {
        for (Integer i = 0; i < FBevelWidth && cut != bvNone; ++i) {
            if (cut == bvSpace) r.Inflate(-1, -1);
            else DrawEdge(dc, r, cut == bvRaised ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
        }
    };
    // From the outside in: each step shrinks r, and what remains after the inner bevel is the room
    // for the caption.
    bevel(FBevelOuter);
    r.Inflate(-FBorderWidth, -FBorderWidth);
    bevel(FBevelInner);
    if (FText.empty()) return;
    c->SetFont(FFont.get());
    // Left alignment needs no flag of its own, as DT_LEFT is zero.
    Cardinal flags = DT_SINGLELINE | DT_VCENTER | DT_EXPANDTABS;
    if (FAlignment == taCenter) flags |= DT_CENTER;
    else if (FAlignment == taRightJustify) flags |= DT_RIGHT;
    detail::DrawCaptionText(c, FText, r, DrawTextBiDiModeFlags(flags), FEnabled);
}

// Paint draws the caption itself, so a new text shows only after a repaint.
void TCustomPanel::CMTextChanged(TMessage& Message) {
    TCustomControl::CMTextChanged(Message);
    Invalidate();
}

void TCustomPanel::CMFontChanged(TMessage& Message) {
    TCustomControl::CMFontChanged(Message);
    Invalidate();
}

// The defaults given here repeat the field initializers in the class and have to change together
// with them.
VESK_PUBLISH(TPanel) {
    publish::Control(Prop);
    publish::Caption(Prop);
    publish::ColorAndFont(Prop, clBtnFace);
    publish::WinControl(Prop, false);
    Prop.Enum("Alignment", kAlignmentInfo, &TPanel::GetAlignment, &TPanel::SetAlignment).Default(taCenter);
    Prop.Enum("BevelInner", kBevelCutInfo, &TPanel::GetBevelInner, &TPanel::SetBevelInner).Default(bvNone);
    Prop.Enum("BevelOuter", kBevelCutInfo, &TPanel::GetBevelOuter, &TPanel::SetBevelOuter).Default(bvRaised);
    Prop.Integer("BevelWidth", &TPanel::GetBevelWidth, &TPanel::SetBevelWidth).Default(1);
    Prop.Integer("BorderWidth", &TPanel::GetBorderWidth, &TPanel::SetBorderWidth).Default(0);
    Prop.Enum("BorderStyle", kBorderStyleInfo, &TPanel::GetBorderStyle, &TPanel::SetBorderStyle).Default(bsNone);
}

}  // namespace vesk
