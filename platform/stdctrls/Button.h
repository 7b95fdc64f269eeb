// Push buttons, check boxes and radio buttons, drawn by the platform in its frame-control look.
#pragma once

#include "platform/controls/Controls.h"
#include "platform/controls/Forms.h"
#include "platform/stdctrls/StdCtrlsEnums.h"

namespace vesk {

// What the three share: a caption with an accelerator, pressing with mouse and Space, and the
// checked state the descendants give a meaning.
class TButtonControl : public TCustomControl {
    VESK_CLASS(TButtonControl, TCustomControl)
public:
    explicit TButtonControl(TComponent* AOwner);
    virtual bool GetChecked() const { return false; }
    virtual void SetChecked(bool v) { (void)v; }
    // Pressed by the mouse or the Space key and not yet released.
    bool GetPressed() const { return FPressed; }

protected:
    void Dispatch(TMessage& Message) override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void KeyUp(Word& Key, TShiftState Shift) override;
    void WMLButtonDown(TMessage& Message) override;
    void WMLButtonUp(TMessage& Message) override;
    void WMMouseMove(TMessage& Message) override;
    void WMKillFocus(TMessage& Message) override;
    void CMEnabledChanged(TMessage& Message) override;
    void CMTextChanged(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;
    void DoEnter() override;
    void DoExit() override;
    // The press was released over the control (mouse or Space).
    virtual void Pressed() = 0;
    virtual void CMDialogChar(TMessage& Message);
    virtual void CMDialogKey(TMessage& Message) { (void)Message; }
    void SetPressed(bool v);
    // The caption with the button's colours: grey when disabled.
    void DrawCaption(TCanvas* C, TRect R, Cardinal Flags);

    bool FPressed = false;
    bool FMousePressed = false;
    bool FSpacePressed = false;
};

class TButton : public TButtonControl {
    VESK_CLASS(TButton, TButtonControl)
public:
    explicit TButton(TComponent* AOwner);
    void Click() override;

    bool GetDefault() const { return FDefault; }
    void SetDefault(bool v);
    bool GetCancel() const { return FCancel; }
    void SetCancel(bool v) { FCancel = v; }
    TModalResult GetModalResult() const { return FModalResult; }
    void SetModalResult(TModalResult v) { FModalResult = v; }

protected:
    void Paint() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void DoEnter() override;
    void DoExit() override;
    void Pressed() override { Click(); }
    void CMDialogChar(TMessage& Message) override;
    void CMDialogKey(TMessage& Message) override;

private:
    bool FDefault = false;
    bool FCancel = false;
    TModalResult FModalResult = mrNone;
};

// A check box with two or three states; every change of State raises OnClick.
class TCustomCheckBox : public TButtonControl {
    VESK_CLASS(TCustomCheckBox, TButtonControl)
public:
    explicit TCustomCheckBox(TComponent* AOwner);
    bool GetChecked() const override { return FState == cbChecked; }
    void SetChecked(bool v) override { SetState(v ? cbChecked : cbUnchecked); }
    TCheckBoxState GetState() const { return FState; }
    void SetState(TCheckBoxState v);
    bool GetAllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool v) { FAllowGrayed = v; }
    TLeftRight GetAlignment() const { return FAlignment; }
    void SetAlignment(TLeftRight v);
    // Unchecked → grayed (when allowed) or checked → unchecked; grayed → checked.
    virtual void Toggle();

protected:
    void Paint() override;
    void Pressed() override { Toggle(); }
    void CMDialogChar(TMessage& Message) override;

private:
    TCheckBoxState FState = cbUnchecked;
    bool FAllowGrayed = false;
    TLeftRight FAlignment = lrRightJustify;
};

class TCheckBox : public TCustomCheckBox {
    VESK_CLASS(TCheckBox, TCustomCheckBox)
public:
    using TCustomCheckBox::TCustomCheckBox;
};

// Checking a radio button unchecks the other radio buttons of its parent.
class TRadioButton : public TButtonControl {
    VESK_CLASS(TRadioButton, TButtonControl)
public:
    explicit TRadioButton(TComponent* AOwner);
    bool GetChecked() const override { return FChecked; }
    void SetChecked(bool v) override;
    TLeftRight GetAlignment() const { return FAlignment; }
    void SetAlignment(TLeftRight v);

protected:
    void Paint() override;
    void KeyDown(Word& Key, TShiftState Shift) override;
    void Pressed() override { SetChecked(true); }
    void CMDialogChar(TMessage& Message) override;
    void DoEnter() override;

private:
    bool FChecked = false;
    TLeftRight FAlignment = lrRightJustify;
};

}  // namespace vesk
