/*
 * Draws a status bar and describes its properties for publishing. Panel setters store a value and
 * report it through Changed, and the collection's Update answers by invalidating the whole bar, so
 * nothing is drawn outside Paint. Paint fills the background, then draws either the one simple
 * text or each panel in turn, and the size grip last. PanelRect is the single source of panel
 * geometry: both Paint and the hit test in PanelAt use it, so what is drawn and what is hit agree.
 */
#include "platform/comctrls/StatusBar.h"

#include "platform/controls/ControlPublish.h"
#include "platform/graphics/GdiUtils.h"

namespace vesk {

VESK_IMPLEMENT_CLASS(TStatusPanel);
VESK_IMPLEMENT_CLASS(TStatusPanels);
VESK_IMPLEMENT_CLASS(TStatusBar);

// The names stand in the same order as the enumerators in the header; keep the two in step when
// adding a value.
const TEnumInfo kStatusPanelBevelInfo("TStatusPanelBevel", {"pbNone", "pbLowered", "pbRaised"});
const TEnumInfo kStatusPanelStyleInfo("TStatusPanelStyle", {"psText", "psOwnerDraw"});

namespace {
// Width kept free at the right edge for the grip. The longest grip line in Paint starts 12 pixels
// from that edge, so it fits into these 14.
constexpr Integer kGripSize = 14;
constexpr Integer kPanelGap = 2;
}  // namespace

// Copies the fields directly instead of calling the setters, so five changes lead to one
// notification. A source of another type, or a null one, fails the cast and goes to the base
// class.
void TStatusPanel::Assign(TPersistent* Source) {
    if (auto* p = dynamic_cast<TStatusPanel*>(Source)) {
        FText = p->FText;
        FWidth = p->FWidth;
        FAlignment = p->FAlignment;
        FBevel = p->FBevel;
        FStyle = p->FStyle;
        Changed(false);
        return;
    }
    TCollectionItem::Assign(Source);
}

String TStatusPanel::GetDisplayName() const { return FText.empty() ? TCollectionItem::GetDisplayName() : FText; }

void TStatusPanel::SetText(const String& v) {
    if (FText == v) return;
    FText = v;
    Changed(false);
}

void TStatusPanel::SetWidth(Integer v) {
    // A negative width is dropped silently and the old one stays; zero is accepted.
    if (v < 0 || FWidth == v) return;
    FWidth = v;
    // Passes true where the other setters pass false, because a new width shifts the panels to the
    // right of this one too.
    Changed(true);
}

void TStatusPanel::SetAlignment(TAlignment v) {
    if (FAlignment == v) return;
    FAlignment = v;
    Changed(false);
}

void TStatusPanel::SetBevel(TStatusPanelBevel v) {
    if (FBevel == v) return;
    FBevel = v;
    Changed(false);
}

void TStatusPanel::SetStyle(TStatusPanelStyle v) {
    if (FStyle == v) return;
    FStyle = v;
    Changed(false);
}

// The class handed to the base tells the collection what to create, which is what the unchecked
// casts in Add and GetItem rely on.
TStatusPanels::TStatusPanels(TStatusBar* AOwner) : TOwnedCollection(AOwner, TStatusPanel::StaticClass()), FBar(AOwner) {}

void TStatusPanels::Update(TCollectionItem* Item) {
    (void)Item;
    // Which panel changed makes no difference, as the whole bar is repainted either way.
    FBar->Invalidate();
}

TStatusBar::TStatusBar(TComponent* AOwner) : TCustomControl(AOwner) {
    FPanels = std::make_unique<TStatusPanels>(this);
    FPanels->SetPropName("Panels");
    // csOpaque states that the control covers its whole area itself, which Paint does by filling
    // the client rectangle first. The fields here are set directly, as there is nothing on screen
    // to refresh yet.
    FControlStyle = TControlStyle{csCaptureMouse, csClickEvents, csDoubleClicks, csOpaque};
    FColor = clBtnFace;
    FAlign = alBottom;
    FWidth = 150;
    FHeight = 19;
}

TStatusBar::~TStatusBar() = default;

void TStatusBar::SetSimplePanel(bool v) {
    if (FSimplePanel == v) return;
    FSimplePanel = v;
    Invalidate();
}

void TStatusBar::SetSimpleText(const String& v) {
    if (FSimpleText == v) return;
    FSimpleText = v;
    // While the panels are showing, the text is only stored. It appears later because
    // SetSimplePanel invalidates the bar when the mode changes.
    if (FSimplePanel) Invalidate();
}

void TStatusBar::SetSizeGrip(bool v) {
    if (FSizeGrip == v) return;
    // The grip also takes room from the last panel or the simple text, so the whole bar needs
    // repainting and not just the corner.
    FSizeGrip = v;
    Invalidate();
}

// Adds up the widths and gaps of the panels before Index, so Index must name an existing panel.
// With a 300 pixel client area, the grip on and widths of 50, 80 and 30, the panels span 0 to 50,
// 52 to 132 and 134 to 286: the last ignores its own width and runs up to the grip.
TRect TStatusBar::PanelRect(Integer Index) {
    const TRect client = GetClientRect();
    Integer x = client.Left;
    for (Integer i = 0; i < Index; ++i) x += FPanels->GetItem(i)->GetWidth() + kPanelGap;
    const bool last = Index == FPanels->GetCount() - 1;
    const Integer right = last ? client.Right - (FSizeGrip ? kGripSize : 0) : x + FPanels->GetItem(Index)->GetWidth();
    // When the earlier panels already pass the right edge, the last one would end before it
    // starts; the maximum turns that into an empty rectangle.
    return TRect(x, client.Top + 2, std::max(x, right), client.Bottom);
}

Integer TStatusBar::PanelAt(TPoint Pos) {
    // In simple mode no panel is on screen, even though the collection may still hold some.
    if (FSimplePanel) return -1;
    for (Integer i = 0; i < FPanels->GetCount(); ++i)
        if (PanelRect(i).Contains(Pos)) return i;
    // Reached for points in the 2 pixel gaps, in the strip above the panels or over the grip, as
    // well as when there are no panels.
    return -1;
}

void TStatusBar::DrawPanel(TStatusPanel* Panel, const TRect& Rect) {
    // Without a handler an owner-drawn panel shows just the background and its bevel.
    if (OnDrawPanel) OnDrawPanel(this, Panel, Rect);
}

void TStatusBar::Paint() {
    TCanvas* c = GetCanvas();
    HDC dc = c->GetHandle();
    const TRect client = GetClientRect();
    c->GetBrush()->SetColor(FColor);
    c->GetBrush()->SetStyle(bsSolid);
    c->FillRect(client);
    c->SetFont(FFont.get());
    // Takes the rectangle by value, so the 2 pixel side margin does not alter the caller's copy.
    auto text = [&](const String& s, TRect r, TAlignment a) {
        r.Inflate(-2, 0);
        // DT_VCENTER works only together with DT_SINGLELINE. DT_NOPREFIX makes an ampersand appear
        // as itself instead of underlining the next letter.
        Cardinal flags = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX;
        if (a == taRightJustify) flags |= DT_RIGHT;
        else if (a == taCenter) flags |= DT_CENTER;
        // A clear brush lets the text go over the fill without a box of its own; the solid style
        // is put back for later drawing.
        c->GetBrush()->SetStyle(bsClear);
        DrawText(c, s, r, DrawTextBiDiModeFlags(flags));
        c->GetBrush()->SetStyle(bsSolid);
    };
    if (FSimplePanel) {
        TRect r(client.Left, client.Top + 2, client.Right - (FSizeGrip ? kGripSize : 0), client.Bottom);
        DrawEdge(dc, r, BDR_SUNKENOUTER, BF_RECT);
        text(FSimpleText, r, taLeftJustify);
    } else {
        for (Integer i = 0; i < FPanels->GetCount(); ++i) {
            TStatusPanel* p = FPanels->GetItem(i);
            TRect r = PanelRect(i);
            // BF_ADJUST shrinks the rectangle to the inside of the edge, so neither the text nor
            // an OnDrawPanel handler is given the bevel's pixels.
            if (p->GetBevel() != pbNone)
                DrawEdge(dc, r, p->GetBevel() == pbRaised ? BDR_RAISEDINNER : BDR_SUNKENOUTER, BF_RECT | BF_ADJUST);
            if (p->GetStyle() == psOwnerDraw) DrawPanel(p, r);
            else text(p->GetText(), r, p->GetAlignment());
        }
    }
    if (FSizeGrip) {
        // Three pairs of diagonal lines in the corner.
        for (Integer i = 0; i < 3; ++i) {
            // Gives 3, 7 and 11, the distances from the corner. For 11 in a client area of 300 by
            // 19, the highlight runs from (288, 19) to (300, 7) and the two shadow lines lie one
            // and two pixels nearer the corner.
            const Integer d = 4 * i + 3;
            c->GetPen()->SetColor(clBtnHighlight);
            c->MoveTo(client.Right - d - 1, client.Bottom);
            c->LineTo(client.Right, client.Bottom - d - 1);
            c->GetPen()->SetColor(clBtnShadow);
            c->MoveTo(client.Right - d, client.Bottom);
            c->LineTo(client.Right, client.Bottom - d);
            c->MoveTo(client.Right - d + 1, client.Bottom);
            c->LineTo(client.Right, client.Bottom - d + 1);
        }
    }
}

// The defaults repeat the initial field values in the class, such as a width of 50 and a lowered
// bevel. Change both together, so that a new panel still matches its declared defaults.
VESK_PUBLISH(TStatusPanel) {
    using P = TStatusPanel;
    Prop.Enum("Alignment", kAlignmentInfo, &P::GetAlignment, &P::SetAlignment).Default(taLeftJustify);
    Prop.Enum("Bevel", kStatusPanelBevelInfo, &P::GetBevel, &P::SetBevel).Default(pbLowered);
    Prop.Enum("Style", kStatusPanelStyleInfo, &P::GetStyle, &P::SetStyle).Default(psText);
    Prop.Str("Text", &P::GetText, &P::SetText);
    Prop.Integer("Width", &P::GetWidth, &P::SetWidth).Default(50);
}

VESK_PUBLISH(TStatusBar) {
    using S = TStatusBar;
    // The alignment and colour passed here are the ones the constructor sets, and have to stay
    // equal to them.
    publish::Control(Prop, alBottom);
    publish::ColorAndFont(Prop, clBtnFace);
    Prop.Object("Panels", &S::GetPanels, &S::SetPanels);
    Prop.Boolean("SimplePanel", &S::GetSimplePanel, &S::SetSimplePanel).Default(false);
    Prop.Str("SimpleText", &S::GetSimpleText, &S::SetSimpleText);
    Prop.Boolean("SizeGrip", &S::GetSizeGrip, &S::SetSizeGrip).Default(true);
    Prop.Event("OnDrawPanel", &S::OnDrawPanel);
}

}  // namespace vesk
