// TPanel: a container with raised or lowered bevels and an optional caption.
#pragma once

#include "platform/controls/Controls.h"
#include "platform/controls/Forms.h"

namespace vesk {

// bvNone takes no room, while bvSpace takes as much as a drawn bevel but shows only the panel's
// colour.
enum TBevelCut { bvNone, bvLowered, bvRaised, bvSpace };
extern const TEnumInfo kBevelCutInfo;

// Holds all the behaviour; TPanel adds only the published properties, so a descendant can choose
// its own.
class TCustomPanel : public TCustomControl {
    VESK_CLASS(TCustomPanel, TCustomControl)
public:
    explicit TCustomPanel(TComponent* AOwner);

    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment v);
    TBevelCut GetBevelInner() const { return FBevelInner; }
    void SetBevelInner(TBevelCut v);
    TBevelCut GetBevelOuter() const { return FBevelOuter; }
    void SetBevelOuter(TBevelCut v);
    Integer GetBevelWidth() const { return FBevelWidth; }
    void SetBevelWidth(Integer v);
    Integer GetBorderWidth() const { return FBorderWidth; }
    void SetBorderWidth(Integer v);
    TBorderStyle GetBorderStyle() const { return FBorderStyle; }
    void SetBorderStyle(TBorderStyle v);

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void AdjustClientRect(TRect& Rect) override;
    void CMTextChanged(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;
    // Bevels and border changed the client area: the children align again.
    void FrameChanged();

private:
    TAlignment FAlignment = taCenter;
    TBevelCut FBevelInner = bvNone;
    // Raised by default, so a new panel already insets its children by one pixel.
    TBevelCut FBevelOuter = bvRaised;
    // Thickness in pixels of each bevel, not of both together; the setter keeps it at 1 or more.
    Integer FBevelWidth = 1;
    // The gap between the outer and the inner bevel, never below 0 through the setter.
    Integer FBorderWidth = 0;
    // The window's own edge, separate from BorderWidth and the painted bevels.
    TBorderStyle FBorderStyle = bsNone;
};

class TPanel : public TCustomPanel {
    VESK_CLASS(TPanel, TCustomPanel)
public:
    using TCustomPanel::TCustomPanel;
};

}  // namespace vesk
