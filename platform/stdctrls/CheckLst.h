// TCheckListBox: a list box with a check box before every item.
#pragma once

#include "platform/stdctrls/ListBox.h"

namespace vesk {

class TCheckListBox : public TCustomListBox {
    VESK_CLASS(TCheckListBox, TCustomListBox)
public:
    explicit TCheckListBox(TComponent* AOwner);

    bool GetChecked(Integer Index) const { return GetState(Index) == cbChecked; }
    void SetChecked(Integer Index, bool v) { SetState(Index, v ? cbChecked : cbUnchecked); }
    TCheckBoxState GetState(Integer Index) const;
    void SetState(Integer Index, TCheckBoxState v);
    // A disabled item shows grey and its check cannot be clicked.
    bool GetItemEnabled(Integer Index) const;
    void SetItemEnabled(Integer Index, bool v);
    bool GetAllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool v) { FAllowGrayed = v; }
    bool GetFlat() const { return FFlat; }
    void SetFlat(bool v);
    void CheckAll(TCheckBoxState State, bool AllowGrayed = true, bool AllowDisabled = true);
    // The room the check box takes at the start of each item.
    Integer GetCheckWidth() const;

    // The user changed a check mark (by a click on the box or Space).
    TNotifyEvent OnClickCheck;

protected:
    virtual void ClickCheck();
    // Advances the item's check as a click does and raises OnClickCheck.
    void ToggleClickCheck(Integer Index);
    void PaintItem(Integer Index, TRect Rect, TOwnerDrawState State) override;
    void WMLButtonDown(TMessage& Message) override;
    void WMLButtonDblClk(TMessage& Message) override;
    void KeyPress(TKeyChar& Key) override;

private:
    // The item whose check box is under the point, or -1.
    Integer CheckBoxAt(TPoint Pos) const;
    bool FAllowGrayed = false;
    bool FFlat = true;
};

}  // namespace vesk
