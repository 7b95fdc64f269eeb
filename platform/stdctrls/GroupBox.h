// TGroupBox: an etched frame with a caption in its top edge, holding other controls.
#pragma once

#include "platform/controls/Controls.h"

namespace vesk {

class TGroupBox : public TCustomControl {
    VESK_CLASS(TGroupBox, TCustomControl)
public:
    explicit TGroupBox(TComponent* AOwner);

protected:
    void Paint() override;
    void AdjustClientRect(TRect& Rect) override;
    void Dispatch(TMessage& Message) override;
    void CMTextChanged(TMessage& Message) override;
    void CMFontChanged(TMessage& Message) override;
    // The accelerator of the caption focuses the first control inside.
    virtual void CMDialogChar(TMessage& Message);
};

}  // namespace vesk
