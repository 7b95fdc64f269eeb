// TSplitter: a bar between an aligned control and the rest of its parent; dragging it resizes
// that control, within MinSize and what the parent's other aligned controls leave.
#pragma once

#include "platform/controls/Controls.h"

namespace vesk {

enum TResizeStyle { rsNone, rsLine, rsUpdate, rsPattern };
extern const TEnumInfo kResizeStyleInfo;

using TCanResizeEvent = std::function<void(TObject* Sender, Integer& NewSize, bool& Accept)>;

class TSplitter : public TGraphicControl {
    VESK_CLASS(TSplitter, TGraphicControl)
public:
    explicit TSplitter(TComponent* AOwner);

    // A size at or below MinSize snaps the control to 0 (hidden) when dragged there.
    bool GetAutoSnap() const { return FAutoSnap; }
    void SetAutoSnap(bool v) { FAutoSnap = v; }
    bool GetBeveled() const { return FBeveled; }
    void SetBeveled(bool v);
    Integer GetMinSize() const { return FMinSize; }
    void SetMinSize(Integer v) { FMinSize = v < 1 ? 1 : v; }
    // rsUpdate resizes while dragging; rsLine and rsPattern show where it will go; rsNone only
    // at the release.
    TResizeStyle GetResizeStyle() const { return FResizeStyle; }
    void SetResizeStyle(TResizeStyle v) { FResizeStyle = v; }
    // The control the splitter resizes (found when a drag starts).
    TControl* GetResizeControl() const { return FControl; }
    bool Sizing() const { return FSizing; }

    TCanResizeEvent OnCanResize;
    TNotifyEvent OnMoved;

protected:
    void Paint() override;
    void MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void MouseMove(TShiftState Shift, Integer X, Integer Y) override;
    void MouseUp(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) override;
    void RequestAlign() override;
    void Dispatch(TMessage& Message) override;
    using TGraphicControl::CanResize;  // the control's own sizing check stays
    virtual bool CanResize(Integer& NewSize);
    virtual void Moved();

private:
    TControl* FindResizeControl() const;
    Integer ProposedSize(Integer X, Integer Y) const;
    bool DoCanResize(Integer& NewSize);
    void UpdateControlSize();
    void ToggleLine();
    void StopSizing();
    void UpdateCursor();

    bool FAutoSnap = true;
    bool FBeveled = false;
    Integer FMinSize = 30;
    TResizeStyle FResizeStyle = rsPattern;
    TControl* FControl = nullptr;
    bool FSizing = false;
    TPoint FDownPos;
    Integer FOldSize = 0, FNewSize = 0, FMaxSize = 0;
    bool FLineShown = false;
    TRect FLineRect;
};

}  // namespace vesk
