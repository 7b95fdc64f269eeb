/*
 * Gives the enumerations their names as text, and serves controls with a shared measuring canvas
 * and caption drawing.
 */
#include "platform/stdctrls/StdCtrlsEnums.h"

#include "platform/graphics/GdiUtils.h"
#include "platform/graphics/Graphics.h"

namespace vesk {

// Names follow the order of the enumerators, so a value inserted in the enum needs its name at the
// same position.
const TEnumInfo kTextLayoutInfo("TTextLayout", {"tlTop", "tlCenter", "tlBottom"});
const TEnumInfo kCheckBoxStateInfo("TCheckBoxState", {"cbUnchecked", "cbChecked", "cbGrayed"});
const TEnumInfo kListBoxStyleInfo("TListBoxStyle", {"lbStandard", "lbOwnerDrawFixed", "lbOwnerDrawVariable"});
const TEnumInfo kLeftRightInfo("TLeftRight", {"taLeftJustify", "taRightJustify"});
const TEnumInfo kEditCharCaseInfo("TEditCharCase", {"ecNormal", "ecUpperCase", "ecLowerCase"});
const TEnumInfo kComboBoxStyleInfo("TComboBoxStyle", {"csDropDown", "csSimple", "csDropDownList", "csOwnerDrawFixed",
                                                      "csOwnerDrawVariable"});

namespace detail {
TCanvas* MeasureCanvas() {
    // Created on the first call and shared by later ones, so a font set by one caller stays for
    // the next.
    static TBitmap* bitmap = [] {
        auto* b = new TBitmap;  // lives as long as the process: controls measure until the end
        b->SetSize(1, 1);
        return b;
    }();
    return bitmap->GetCanvas();
}

void DrawCaptionText(TCanvas* C, const String& Text, TRect R, Cardinal Flags, bool Enabled) {
    // A clear brush keeps the second text from wiping out the highlight drawn beneath it. Brush
    // and font colour stay changed afterwards.
    C->GetBrush()->SetStyle(bsClear);
    if (!Enabled) {
        TRect shade = R;
        shade.Offset(1, 1);
        C->GetFont()->SetColor(clBtnHighlight);
        DrawText(C, Text, shade, Flags);
        C->GetFont()->SetColor(clBtnShadow);
    }
    DrawText(C, Text, R, Flags);
}
}  // namespace detail

}  // namespace vesk
