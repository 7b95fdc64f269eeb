// The input focus and the tab order.
//
// Focus:        SetFocus → the form's FocusControl → the window's SetFocus → WM_SETFOCUS →
//               the form's SetFocusedControl → CM_EXIT up the old chain, CM_ENTER down the new
//               one → DoExit / DoEnter (OnExit, OnEnter)
// Tab order:    GetTabOrderList (children by TabOrder, depth first) → FindNextControl →
//               SelectNext
#include "platform/controls/Controls.h"

#include <algorithm>

#include "platform/controls/Forms.h"
#include "platform/controls/WindowData.h"

namespace vesk {

// A control can take the focus when it and its whole parent chain are visible and enabled. The
// loop stops short of the form, which is tested last; for a form itself the loop does nothing.
bool TWinControl::CanFocus() {
    TCustomForm* form = GetParentForm(this);
    if (!form) return false;
    for (TControl* c = this; c && c != form; c = c->FParent)
        if (!c->FVisible || !c->FEnabled) return false;
    return form->FVisible && form->FEnabled;
}

bool TWinControl::Focused() { return FHandle && FHandle == GetFocus(); }

void TWinControl::SetFocus() {
    TCustomForm* form = GetParentForm(this);
    if (form) form->FocusControl(this);
    else if (FParent == nullptr && Showing()) ::vesk::SetFocus(GetHandle());
    else ValidParentForm(this);
}

Integer TWinControl::GetTabOrder() const {
    if (!FParent) return -1;
    auto& v = FParent->FTabList;
    auto it = std::find(v.begin(), v.end(), this);
    // The position in the parent's list is the tab order; nothing else stores it. -1 means no
    // parent or not in the list.
    return it == v.end() ? -1 : static_cast<Integer>(it - v.begin());
}

void TWinControl::SetTabOrder(Integer v) {
    if (!FParent) return;
    auto& list = FParent->FTabList;
    const Integer cur = GetTabOrder();
    if (cur < 0) return;
    const Integer n = static_cast<Integer>(list.size());
    // A negative or too large value means the last place.
    if (v < 0 || v >= n) v = n - 1;
    if (v == cur) return;
    // v is the final index, counted after the removal: in A, B, C, D, moving A to 2 leaves B, C, D
    // and then gives B, C, A, D.
    list.erase(list.begin() + cur);
    list.insert(list.begin() + v, this);
}

void TWinControl::SetTabStop(bool v) {
    if (FTabStop == v) return;
    FTabStop = v;
    Perform(CM_TABSTOPCHANGED, 0, 0);
}

// Appends to List without clearing it, each control ahead of its own children.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) {
    for (TWinControl* c : FTabList) {
        List.push_back(c);
        c->GetTabOrderList(List);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop, bool CheckParent) {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty()) return nullptr;
    const int n = static_cast<int>(list.size());
    auto it = std::find(list.begin(), list.end(), CurControl);
    // An unknown CurControl starts one step outside the range: with three entries, forward starts
    // at 2 and tries 0 first, backward starts at 0 and tries 2 first.
    int start = it == list.end() ? (GoForward ? n - 1 : 0) : static_cast<int>(it - list.begin());
    int i = start;
    do {
        // Adding n - 1 steps back without a negative remainder. The starting entry is tried last,
        // so CurControl itself may be the result.
        i = GoForward ? (i + 1) % n : (i + n - 1) % n;
        TWinControl* c = list[static_cast<size_t>(i)];
        if (c->CanFocus() && (!CheckTabStop || c->FTabStop) && (!CheckParent || c->FParent == this)) return c;
    } while (i != start);
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
    // Without the tab stop check, the search is limited to direct children of this control.
    if (TWinControl* c = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop)) c->SetFocus();
}

void TWinControl::DoEnter() {
    if (OnEnter) OnEnter(this);
}
void TWinControl::DoExit() {
    if (OnExit) OnExit(this);
}

void TWinControl::WMSetFocus(TMessage& Message) { DefaultHandler(Message); }
void TWinControl::WMKillFocus(TMessage& Message) { DefaultHandler(Message); }

void TWinControl::CMEnter(TMessage& Message) {
    (void)Message;
    DoEnter();
}

void TWinControl::CMExit(TMessage& Message) {
    (void)Message;
    DoExit();
}

}  // namespace vesk
