// TLabel: a caption drawn on its parent, whose accelerator focuses another control.
#pragma once

#include "platform/controls/Controls.h"
#include "platform/stdctrls/StdCtrlsEnums.h"

namespace vesk {

// Holds the settings that decide how the caption is measured, placed and drawn, plus a link to the
// control its accelerator focuses. Changes to text, font, wrapping or accelerator display lead to
// AdjustBounds, while alignment, layout and transparency only ask for a repaint.
class TLabel : public TGraphicControl {
    VESK_CLASS(TLabel, TGraphicControl)
public:
    explicit TLabel(TComponent* AOwner);

    TAlignment GetAlignment() const { return FAlignment; }
    void SetAlignment(TAlignment v);
    bool GetAutoSize() const { return FAutoSize; }
    void SetAutoSize(bool v);
    TWinControl* GetFocusControl() const { return FFocusControl; }
    void SetFocusControl(TWinControl* v);
    TTextLayout GetLayout() const { return FLayout; }
    void SetLayout(TTextLayout v);
    bool GetShowAccelChar() const { return FShowAccelChar; }
    void SetShowAccelChar(bool v);
    bool GetTransparent() const { return FTransparent; }
    void SetTransparent(bool v);
    bool GetWordWrap() const { return FWordWrap; }
    void SetWordWrap(bool v);

protected:
    void Paint() override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    void Dispatch(TMessage& Message) override;
    void CMTextChanged(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;
    virtual void CMDialogChar(TMessage& Message);
    // Fits the bounds to the text (AutoSize), keeping the side the alignment holds fixed.
    void AdjustBounds();
    // Shared by AdjustBounds and Paint; a flag that affects the text's extent belongs here so that
    // both agree.
    Cardinal TextFlags() const;

private:
    TAlignment FAlignment = taLeftJustify;
    bool FAutoSize = true;
    // Not owned; Notification resets it to null when the control is removed.
    TWinControl* FFocusControl = nullptr;
    TTextLayout FLayout = tlTop;
    bool FShowAccelChar = true;
    bool FTransparent = false;
    bool FWordWrap = false;
};

}  // namespace vesk
