// What a form streams: its published properties and events, and the reading of its resources.
#include "platform/classes/FormResources.h"
#include "platform/controls/ControlEnums.h"
#include "platform/controls/FormEnums.h"
#include "platform/controls/Forms.h"

namespace vesk {

// These name lists are written out by hand, so an enumerator added to one of the types needs its
// name added here too.
const TEnumInfo kPositionInfo("TPosition", {"poDesigned", "poDefault", "poDefaultPosOnly", "poDefaultSizeOnly",
                                            "poScreenCenter", "poDesktopCenter", "poMainFormCenter",
                                            "poOwnerFormCenter"});
const TEnumInfo kBorderIconInfo("TBorderIcon", {"biSystemMenu", "biMinimize", "biMaximize", "biHelp"});
const TEnumInfo kFormStyleInfo("TFormStyle", {"fsNormal", "fsMDIChild", "fsMDIForm", "fsStayOnTop"});
const TEnumInfo kWindowStateInfo("TWindowState", {"wsNormal", "wsMinimized", "wsMaximized"});

// FResourceClass carries the answer of one call into the next, so a repeated call is told which
// class the previous one returned.
void TCustomForm::ReadFormResource() { FResourceClass = ReadFormResources(this, FResourceClass); }

void TCustomForm::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    // Only the root lists its parentless components. A form met while another root is being walked
    // adds just what TWinControl::GetChildren reports.
    if (Root == this)
        for (int i = 0; i < GetComponentCount(); ++i) {
            TComponent* c = GetComponent(i);
            // Components that have a parent are passed over, so this loop adds only those that sit
            // in no control, ahead of the controls themselves.
            if (!c->HasParent()) Proc(c);
        }
    TWinControl::GetChildren(Proc, Root);
}

VESK_PUBLISH(TSizeConstraints) {
    using C = TSizeConstraints;
    Prop.Integer("MaxHeight", &C::GetMaxHeight, &C::SetMaxHeight).Default(0);
    Prop.Integer("MaxWidth", &C::GetMaxWidth, &C::SetMaxWidth).Default(0);
    Prop.Integer("MinHeight", &C::GetMinHeight, &C::SetMinHeight).Default(0);
    Prop.Integer("MinWidth", &C::GetMinWidth, &C::SetMinWidth).Default(0);
}

// The defaults have to agree with what the constructor sets: TCustomForm starts with FVisible
// false and FColor clBtnFace, and Visible and Color name the same values here. Change both places
// together.
VESK_PUBLISH(TForm) {
    using F = TForm;
    Prop.Integer("Left", &F::GetLeft, &F::SetLeft);
    Prop.Integer("Top", &F::GetTop, &F::SetTop);
    Prop.Integer("Width", &F::GetWidth, &F::SetWidth);
    Prop.Integer("Height", &F::GetHeight, &F::SetHeight);
    // The client size follows from Width and Height, which are published above, so it is marked as
    // not stored and the form's size is not written twice.
    Prop.Integer("ClientWidth", &F::GetClientWidth, &F::SetClientWidth).Stored(false);
    Prop.Integer("ClientHeight", &F::GetClientHeight, &F::SetClientHeight).Stored(false);
    // While csLoading is set, SetActiveControl skips its CanFocus test and leaves the focus alone,
    // so a resource may name a control that cannot take the focus yet.
    Prop.Component("ActiveControl", &F::GetActiveControl, &F::SetActiveControl);
    Prop.Set("BorderIcons", kBorderIconInfo, &F::GetBorderIcons, &F::SetBorderIcons)
        .Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize});
    Prop.Enum("BorderStyle", kBorderStyleInfo, &F::GetBorderStyle, &F::SetBorderStyle).Default(bsSizeable);
    Prop.Str("Caption", &F::GetCaption, &F::SetCaption);
    Prop.Integer("Color", &F::GetColor, &F::SetColor).Default(clBtnFace);
    Prop.Object("Constraints", &F::GetConstraints, &F::SetConstraints);
    Prop.Boolean("Enabled", &F::GetEnabled, &F::SetEnabled).Default(true);
    Prop.Object("Font", &F::GetFont, &F::SetFont);
    // Like BorderStyle and BorderIcons, a changed value goes through RecreateWnd, because
    // CreateParams turns it into window styles.
    Prop.Enum("FormStyle", kFormStyleInfo, &F::GetFormStyle, &F::SetFormStyle).Default(fsNormal);
    Prop.Integer("HelpContext", &F::GetHelpContext, &F::SetHelpContext).Default(0);
    Prop.Str("Hint", &F::GetHint, &F::SetHint);
    Prop.Boolean("KeyPreview", &F::GetKeyPreview, &F::SetKeyPreview).Default(false);
    // Setting this moves nothing by itself. PlaceOnScreen reads it when the form is first shown,
    // and poDesigned then keeps the bounds as they are.
    Prop.Enum("Position", kPositionInfo, &F::GetPosition, &F::SetPosition).Default(poDesigned);
    Prop.Boolean("ShowHint", &F::GetShowHint, &F::SetShowHint).Default(false);
    Prop.Boolean("Visible", &F::GetVisible, &F::SetVisible).Default(false);
    Prop.Enum("WindowState", kWindowStateInfo, &F::GetWindowState, &F::SetWindowState).Default(wsNormal);
    Prop.Event("OnActivate", &F::OnActivate);
    Prop.Event("OnClick", &F::OnClick);
    Prop.Event("OnClose", &F::OnClose);
    Prop.Event("OnCloseQuery", &F::OnCloseQuery);
    Prop.Event("OnConstrainedResize", &F::OnConstrainedResize);
    Prop.Event("OnCreate", &F::OnCreate);
    Prop.Event("OnDeactivate", &F::OnDeactivate);
    Prop.Event("OnDestroy", &F::OnDestroy);
    Prop.Event("OnDragDrop", &F::OnDragDrop);
    Prop.Event("OnDragOver", &F::OnDragOver);
    Prop.Event("OnHide", &F::OnHide);
    Prop.Event("OnKeyDown", &F::OnKeyDown);
    Prop.Event("OnKeyPress", &F::OnKeyPress);
    Prop.Event("OnKeyUp", &F::OnKeyUp);
    Prop.Event("OnMouseDown", &F::OnMouseDown);
    Prop.Event("OnMouseMove", &F::OnMouseMove);
    Prop.Event("OnMouseUp", &F::OnMouseUp);
    Prop.Event("OnResize", &F::OnResize);
    Prop.Event("OnShow", &F::OnShow);
}

}  // namespace vesk
