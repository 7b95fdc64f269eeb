// The pop-up grid over a nested dataset: a second grid of the caller's class floating in a
// dock form beside the current cell.
//
// ShowPopupEditor (from EditButtonClick) → a nested-dataset field only → reuse an owned pop-up
// grid over the same dataset (show its window, focus) or create one: data source →
// CheckBrowseMode → columns → ManualFloat at the cell's bottom-right corner → window size →
// copied look → show. A failing set-up frees the new grid.
// The pop-up grid is freed with its caller or when the caller's data link goes inactive
// (LinkActive); its host window is released with it.

#include <climits>

#include "platform/controls/Forms.h"
#include "platform/db/Fields.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysUtils.h"
#include "runtime/grid/VeskCustomDBGrid.h"

namespace vesk {

namespace {

// Owned by a pop-up grid: when the grid goes, the dock form it floated in would stay behind
// empty, so it is released too (unless the grid was docked elsewhere or the form is going).
class TPopupHostRelease : public TComponent {
public:
    TPopupHostRelease(TComponent* AOwner, TCustomForm* Host) : TComponent(AOwner), FHost(Host) {
        FHost->FreeNotification(this);
    }
    ~TPopupHostRelease() override {
        if (FHost && !FHost->GetComponentState().Contains(csDestroying) && FHost->GetControlCount() == 0)
            FHost->Release();
    }

protected:
    void Notification(TComponent* AComponent, TOperation Operation) override {
        TComponent::Notification(AComponent, Operation);
        if (Operation == opRemove && AComponent == FHost) FHost = nullptr;
    }

private:
    TCustomForm* FHost;
};

TPopupMenu* FindPopupMenu(TControl* Control) {
    for (TControl* c = Control; c; c = c->GetParent())
        if (TPopupMenu* menu = c->GetPopupMenu()) return menu;
    return nullptr;
}

}  // namespace

void TVeskCustomDBGrid::ShowPopupEditor(TVeskColumn* Column, int X, int Y) {
    auto* field = Column ? dynamic_cast<TDataSetField*>(Column->GetField()) : nullptr;
    if (!field) return;
    TDataSet* nested = field->GetNestedDataSet();

    for (int i = 0; i < GetComponentCount(); ++i) {
        auto* g = dynamic_cast<TVeskCustomDBGrid*>(GetComponent(i));
        if (g && g->GetDataSource() && g->GetDataSource()->GetDataSet() == nested && g->CanFocus()) {
            g->GetParent()->Show();
            g->SetFocus();
            return;
        }
    }

    if (!ClassType()->NewComponent)
        throw EInvalidOperation(Format("Cannot create a grid of class %s", ClassName().c_str()));
    auto* grid = static_cast<TVeskCustomDBGrid*>(ClassType()->NewComponent(this));
    // Until it is shown, a failing set-up frees the new grid (it is owned by this one, which
    // would otherwise keep a half-made pop-up).
    ScopeExit discard([grid] { grid->Free(); });
    auto* source = new TDataSource(grid);
    source->SetDataSet(nested);
    if (nested) nested->CheckBrowseMode();
    grid->SetDataSource(source);
    grid->GetColumns()->SetState(GetColumns()->GetState());
    if (grid->GetColumns()->GetCount() > 0) grid->GetColumns()->GetColumn(0)->SetExpanded(true);
    grid->SetVisible(false);
    grid->SetFloatingDockSiteClass(TCustomDockForm::StaticClass());

    const TRect cell = CellRect(GetCol(), GetRow());
    TPoint at = ClientToScreen({cell.Right, cell.Bottom});
    if (X > INT_MIN) at.X = X;
    if (Y > INT_MIN) at.Y = Y;
    grid->ManualFloat(Bounds(at.X, at.Y, GetWidth(), GetHeight()));
    TWinControl* host = grid->GetParent();
    if (auto* form = dynamic_cast<TCustomForm*>(host)) new TPopupHostRelease(grid, form);
    host->SetBiDiMode(GetBiDiMode());
    const int w = grid->CellRect(grid->GetColCount() - 1, 0).Right;
    if (w > 0 && w < Screen->GetWidth() / 2) host->SetClientWidth(w);
    else host->SetWidth(Screen->GetWidth() / 4);
    host->SetHeight(Screen->GetHeight() / 4);

    grid->SetAlign(alClient);
    grid->SetDragKind(dkDock);
    grid->SetColor(GetColor());
    grid->SetCtl3D(GetCtl3D());
    grid->SetCursor(GetCursor());
    grid->SetEnabled(GetEnabled());
    grid->SetFixedColor(GetFixedColor());
    grid->SetFixedStyle(GetFixedStyle());
    grid->SetFixedTheme(GetFixedTheme());
    grid->SetFont(GetFont());
    grid->SetHelpContext(GetHelpContext());
    grid->SetImeMode(GetImeMode());
    grid->SetImeName(GetImeName());
    grid->SetTitleFont(GetTitleFont());
    grid->SetFillerIndex(-1);
    grid->SetOptions(GetOptions() - TVeskDBGridOptions{dgTitleButtons, dgMarkerAutoToggle});
    grid->SetPopupMenu(FindPopupMenu(this));

    grid->SetVisible(true);
    host->Show();
    discard.Dismiss();
}

}  // namespace vesk
