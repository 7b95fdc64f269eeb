// TToolBar and TToolButton: a row (or, wrapping, rows) of buttons with images and optional
// captions; check buttons that may form groups, separators, flat buttons that light up under
// the mouse.
#pragma once

#include "platform/controls/Controls.h"
#include "platform/controls/Menus.h"
#include "platform/graphics/ImgList.h"

namespace vesk {

class TToolBar;

enum TToolButtonStyle { tbsButton, tbsCheck, tbsDropDown, tbsSeparator, tbsDivider };
enum TEdgeBorder { ebLeft, ebTop, ebRight, ebBottom };
using TEdgeBorders = TSet<TEdgeBorder, 4>;
enum TEdgeStyle { esNone, esRaised, esLowered };
extern const TEnumInfo kToolButtonStyleInfo;
extern const TEnumInfo kEdgeBorderInfo;
extern const TEnumInfo kEdgeStyleInfo;

class TToolButton : public TGraphicControl {
    VESK_CLASS(TToolButton, TGraphicControl)
public:
    explicit TToolButton(TComponent* AOwner);
    void Click() override;

    TToolButtonStyle GetStyle() const { return FStyle; }
    void SetStyle(TToolButtonStyle v);
    Integer GetImageIndex() const { return FImageIndex; }
    void SetImageIndex(Integer v);
    // Check buttons: pressed in. In a group, going down raises the others.
    bool GetDown() const { return FDown; }
    void SetDown(bool v);
    // Neighbouring grouped check buttons (between separators) act as one group.
    bool GetGrouped() const { return FGrouped; }
    void SetGrouped(bool v) { FGrouped = v; }
    // A down button of a group (or a lone check button) may be clicked up again.
    bool GetAllowAllUp() const { return FAllowAllUp; }
    void SetAllowAllUp(bool v) { FAllowAllUp = v; }
    bool GetIndeterminate() const { return FIndeterminate; }
    void SetIndeterminate(bool v);
    // A row break after this button (when the tool bar wraps).
    bool GetWrap() const { return FWrap; }
    void SetWrap(bool v);
    TPopupMenu* GetDropdownMenu() const { return FDropdownMenu; }
    void SetDropdownMenu(TPopupMenu* v);
    TToolBar* GetToolBar() const;
    // Under the mouse (flat buttons show an edge then) / pressed by the mouse.
    bool GetHot() const { return FHot; }
    bool GetPressed() const { return FPressed; }

protected:
    void Paint() override;
    void Dispatch(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void CMMouseEnter(TMessage& Message) override;
    void CMMouseLeave(TMessage& Message) override;
    void CMTextChanged(TMessage& Message) override;
    // The buttons that go down and up together with this one (itself included).
    std::vector<TToolButton*> Group() const;
    void DropDownMenu();

private:
    TToolButtonStyle FStyle = tbsButton;
    Integer FImageIndex = -1;
    bool FDown = false;
    bool FGrouped = false;
    bool FAllowAllUp = false;
    bool FIndeterminate = false;
    bool FWrap = false;
    TPopupMenu* FDropdownMenu = nullptr;
    bool FHot = false;
    bool FPressed = false;
    bool FTracking = false;
};

class TToolBar : public TCustomControl {
    VESK_CLASS(TToolBar, TCustomControl)
public:
    explicit TToolBar(TComponent* AOwner);
    ~TToolBar() override;

    Integer GetButtonWidth() const { return FButtonWidth; }
    void SetButtonWidth(Integer v);
    Integer GetButtonHeight() const { return FButtonHeight; }
    void SetButtonHeight(Integer v);
    // Captions under the images; switching them on widens and heightens the buttons to fit.
    bool GetShowCaptions() const { return FShowCaptions; }
    void SetShowCaptions(bool v);
    bool GetFlat() const { return FFlat; }
    void SetFlat(bool v);
    // Room before the first button of each row.
    Integer GetIndent() const { return FIndent; }
    void SetIndent(Integer v);
    bool GetWrapable() const { return FWrapable; }
    void SetWrapable(bool v);
    bool GetAutoSize() const { return FAutoSize; }
    void SetAutoSize(bool v);
    TEdgeBorders GetEdgeBorders() const { return FEdgeBorders; }
    void SetEdgeBorders(TEdgeBorders v);
    TEdgeStyle GetEdgeInner() const { return FEdgeInner; }
    void SetEdgeInner(TEdgeStyle v);
    TEdgeStyle GetEdgeOuter() const { return FEdgeOuter; }
    void SetEdgeOuter(TEdgeStyle v);
    TCustomImageList* GetImages() const { return FImages; }
    void SetImages(TCustomImageList* v);
    TCustomImageList* GetDisabledImages() const { return FDisabledImages; }
    void SetDisabledImages(TCustomImageList* v);
    TCustomImageList* GetHotImages() const { return FHotImages; }
    void SetHotImages(TCustomImageList* v);

    Integer GetButtonCount() const;
    TToolButton* GetButton(Integer Index) const;
    // Places the buttons: rows from the indent, a new row when one would pass the right edge
    // (Wrapable) or after a button with Wrap.
    void ArrangeButtons();
    Integer GetRowCount() const { return FRowCount; }

protected:
    friend class TToolButton;
    void Paint() override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void AdjustClientRect(TRect& Rect) override;
    void Dispatch(TMessage& Message) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void CMFontChanged(TMessage& Message) override;
    // The width and height a button takes in the current layout.
    TSize ButtonSize(const TToolButton* Button) const;
    TSize CaptionFit() const;

private:
    Integer FButtonWidth = 23;
    Integer FButtonHeight = 22;
    bool FShowCaptions = false;
    bool FFlat = false;
    Integer FIndent = 0;
    bool FWrapable = true;
    bool FAutoSize = false;
    TEdgeBorders FEdgeBorders{ebTop};
    TEdgeStyle FEdgeInner = esRaised;
    TEdgeStyle FEdgeOuter = esLowered;
    TCustomImageList* FImages = nullptr;
    TCustomImageList* FDisabledImages = nullptr;
    TCustomImageList* FHotImages = nullptr;
    Integer FRowCount = 1;
    bool FArranging = false;
};

}  // namespace vesk
