// The published properties and events that most controls share, for the VESK_PUBLISH blocks of
// the standard controls. Each block calls the pieces its class publishes, then adds its own.
#pragma once

#include "platform/classes/TypInfo.h"
#include "platform/controls/ControlEnums.h"
#include "platform/controls/Controls.h"
#include "platform/controls/Menus.h"

namespace vesk::publish {

// Position, size, alignment, constraints, cursor, help, hints, visibility and the mouse events.
template <typename T>
void Control(TPropertyRegistrar<T>& Prop, TAlign DefaultAlign = alNone) {
    // Accessors are named through T, so a class that redeclares one gets its own version
    // registered. The four geometry values state no default here.
    Prop.Integer("Left", &T::GetLeft, &T::SetLeft);
    Prop.Integer("Top", &T::GetTop, &T::SetTop);
    Prop.Integer("Width", &T::GetWidth, &T::SetWidth);
    Prop.Integer("Height", &T::GetHeight, &T::SetHeight);
    Prop.Integer("Cursor", &T::GetCursor, &T::SetCursor).Default(crDefault);
    Prop.Integer("HelpContext", &T::GetHelpContext, &T::SetHelpContext).Default(0);
    Prop.Str("Hint", &T::GetHint, &T::SetHint);
    // The default alignment comes from the caller, for classes that do not start out as alNone.
    Prop.Enum("Align", kAlignInfo, &T::GetAlign, &T::SetAlign).Default(DefaultAlign);
    // Left and top is the set for which the parent's anchor pass changes neither position nor size
    // when the parent is resized.
    Prop.Set("Anchors", kAnchorKindInfo, &T::GetAnchors, &T::SetAnchors).Default(TAnchors{akLeft, akTop});
    // While ParentBiDiMode is on the value is the parent's, so Stored answers false; setting
    // BiDiMode itself turns the switch off and Stored then answers true.
    Prop.Enum("BiDiMode", kBiDiModeInfo, &T::GetBiDiMode, &T::SetBiDiMode)
        .NoDefault()
        .Stored([](const T* c) { return !c->GetParentBiDiMode(); });
    Prop.Object("Constraints", &T::GetConstraints, &T::SetConstraints);
    Prop.Integer("DragCursor", &T::GetDragCursor, &T::SetDragCursor).Default(crDrag);
    Prop.Enum("DragKind", kDragKindInfo, &T::GetDragKind, &T::SetDragKind).Default(dkDrag);
    Prop.Enum("DragMode", kDragModeInfo, &T::GetDragMode, &T::SetDragMode).Default(dmManual);
    Prop.Boolean("Enabled", &T::GetEnabled, &T::SetEnabled).Default(true);
    Prop.Boolean("ParentBiDiMode", &T::GetParentBiDiMode, &T::SetParentBiDiMode).Default(true);
    Prop.Boolean("ParentShowHint", &T::GetParentShowHint, &T::SetParentShowHint).Default(true);
    Prop.Component("PopupMenu", &T::GetPopupMenu, &T::SetPopupMenu);
    // Follows the same rule as BiDiMode: SetShowHint clears ParentShowHint, and from then on the
    // value counts as the control's own.
    Prop.Boolean("ShowHint", &T::GetShowHint, &T::SetShowHint)
        .NoDefault()
        .Stored([](const T* c) { return !c->GetParentShowHint(); });
    Prop.Boolean("Visible", &T::GetVisible, &T::SetVisible).Default(true);
    // Events are named through TControl itself, so the registered member is the one that the base
    // mouse handlers fire.
    Prop.Event("OnClick", &TControl::OnClick);
    Prop.Event("OnContextPopup", &TControl::OnContextPopup);
    Prop.Event("OnDblClick", &TControl::OnDblClick);
    Prop.Event("OnDragDrop", &TControl::OnDragDrop);
    Prop.Event("OnDragOver", &TControl::OnDragOver);
    Prop.Event("OnEndDrag", &TControl::OnEndDrag);
    Prop.Event("OnMouseDown", &TControl::OnMouseDown);
    Prop.Event("OnMouseEnter", &TControl::OnMouseEnter);
    Prop.Event("OnMouseLeave", &TControl::OnMouseLeave);
    Prop.Event("OnMouseMove", &TControl::OnMouseMove);
    Prop.Event("OnMouseUp", &TControl::OnMouseUp);
    Prop.Event("OnStartDrag", &TControl::OnStartDrag);
}

template <typename T>
void Caption(TPropertyRegistrar<T>& Prop) {
    Prop.Str("Caption", &T::GetCaption, &T::SetCaption);
}

// Colour and font, each taken from the parent unless set (then the Parent… switch is off).
template <typename T>
void ColorAndFont(TPropertyRegistrar<T>& Prop, TColor DefaultColor, bool DefaultParentColor = false) {
    // DefaultColor and the Stored test work together: SetColor clears ParentColor even when the
    // colour stays the same, so an explicitly chosen colour is told apart from an inherited one
    // that happens to match.
    Prop.Integer("Color", &T::GetColor, &T::SetColor)
        .Default(DefaultColor)
        .Stored([](const T* c) { return !c->GetParentColor(); });
    // A change inside the font object reaches FontChanged through OnChange, which clears
    // ParentFont. Editing just the size is therefore enough to make Stored answer true.
    Prop.Object("Font", &T::GetFont, &T::SetFont).Stored([](const T* c) { return !c->GetParentFont(); });
    // Whether the colour follows the parent differs by class, so the caller chooses this default;
    // for the font it is true throughout.
    Prop.Boolean("ParentColor", &T::GetParentColor, &T::SetParentColor).Default(DefaultParentColor);
    Prop.Boolean("ParentFont", &T::GetParentFont, &T::SetParentFont).Default(true);
}

// Focus, tab order and keyboard events of windowed controls.
template <typename T>
void WinControl(TPropertyRegistrar<T>& Prop, bool DefaultTabStop) {
    // Minus one is what GetTabOrder returns for a control without a parent, whereas a placed
    // control reports its index from 0.
    Prop.Integer("TabOrder", &T::GetTabOrder, &T::SetTabOrder).Default(-1);
    // The caller states whether its class is normally a stop for the Tab key.
    Prop.Boolean("TabStop", &T::GetTabStop, &T::SetTabStop).Default(DefaultTabStop);
    Prop.Event("OnEnter", &TWinControl::OnEnter);
    Prop.Event("OnExit", &TWinControl::OnExit);
    Prop.Event("OnKeyDown", &TWinControl::OnKeyDown);
    Prop.Event("OnKeyPress", &TWinControl::OnKeyPress);
    Prop.Event("OnKeyUp", &TWinControl::OnKeyUp);
}

}  // namespace vesk::publish
