// The grid's frame: construction and destruction, options, the layout locks, removed
// components, the data source, fonts and bidirectional mode, image lists, streaming of the
// Columns and OrderFields pseudo-properties, and the process-wide work bitmap.
//
// Construction: TCustomGrid → image lists from the resources → offsets and options → platform
//               settings → work bitmap → fonts → Bookmarks; on first use (CreateOwnedObjects)
//               CreateColumns → CreateDataLink → CreateGridStyle.
// Layout locks: LayoutChanged → AcquireLayoutLock → EndLayout → InternalLayout (GridLayout.cpp);
//               DeferLayout posts CM_GRIDDEFERLAYOUT once → CMDeferLayout retries.
// Options:      SetOptions → platform options → Bookmarks → UpdateSequence / LayoutChanged /
//               StretchGrid / UpdateMarkers by what changed.

#include <algorithm>
#include <cassert>

#include "platform/classes/Filer.h"
#include "platform/classes/Streams.h"
#include "platform/rtl/ResStrings.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysLocale.h"
#include "runtime/grid/VeskBookmarkList.h"
#include "runtime/grid/VeskCustomDBGridPrivate.h"
#include "runtime/grid/GridGuards.h"
#include "runtime/render/VeskGridStyle.h"
#include "runtime/resources/GridResources.h"

namespace vesk {

VESK_IMPLEMENT_CLASS(TVeskCustomDBGrid);
VESK_IMPLEMENT_CLASS(TVeskDBGrid);

void ThrowGridError(const String& Message) { throw EInvalidGridOperation(Message); }

// Takes at most one waiting message of this kind off the queue. PeekMessage hands over WM_QUIT
// whatever the filter says, so a quit picked up here is posted again with its exit code; otherwise
// the message loop would never see it.
void RemovePendingMessage(HWND Wnd, unsigned Msg) {
    TMsg m;
    if (PeekMessage(m, Wnd, Msg, Msg, PM_REMOVE) && m.message == WM_QUIT) PostQuitMessage(static_cast<int>(m.wParam));
}

// --- the shared work bitmap -----------------------------------------------------------------
namespace {
// Every grid holds a share of the one work bitmap; the last share to go frees it.
std::weak_ptr<TBitmap> gWorkBitmap;

std::shared_ptr<TBitmap> AcquireWorkBitmap() {
    std::shared_ptr<TBitmap> bitmap = gWorkBitmap.lock();
    if (!bitmap) {
        bitmap = std::make_shared<TBitmap>();
        gWorkBitmap = bitmap;
    }
    return bitmap;
}

std::unique_ptr<TImageList> LoadImageStrip(const char* Resource, TBitmap* Work) {
    const TResourceData res = FindGridResource(Resource);
    auto list = std::make_unique<TImageList>(nullptr);
    vesk::LoadImageStrip(list.get(), res.Data, res.Size, clOlive, Work);
    return list;
}
}  // namespace

TBitmap* TVeskCustomDBGrid::GridWorkBitmap() { return gWorkBitmap.lock().get(); }
int TVeskCustomDBGrid::GridWorkBitmapUsers() { return static_cast<int>(gWorkBitmap.use_count()); }

// --- construction and destruction -----------------------------------------------------------
// Columns, DataLink and GridStyle are made by CreateOwnedObjects on first use, once the whole
// object (a descendant too) is constructed, so that a descendant's factories are the ones called.
TVeskCustomDBGrid::TVeskCustomDBGrid(TComponent* AOwner)
    : TCustomGrid(AOwner), FState(std::make_unique<TVeskCustomDBGridPrivate>()) {
    TCustomGrid::SetDefaultDrawing(false);
    LoadImageResources();
    FState->Layout.FTitleOffset = 1;
    FState->Layout.FIndicatorOffset = 1;
    FState->Frame.FOptions = DefaultVeskDBGridOptions;
    if (SysLocale.PriLangID == LANG_KOREAN) FState->Frame.FOptions.Include(dgAlwaysShowEditor);
    SetDesignOptionsBoost(TGridOptions{goColSizing, goRowSizing});
    SetVirtualView(true);
    FState->Owned.FWorkBitmap = AcquireWorkBitmap();
    TCustomGrid::SetScrollBars(ssHorizontal);
    FState->Rows.FScrollBars = ssBoth;
    TCustomGrid::SetOptions(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowSizing,
                                         goColSizing, goColMoving, goEditing, goTabs});
    FState->Owned.FShowingColumns.clear();
    TCustomGrid::SetRowCount(2);
    TCustomGrid::SetColCount(2);
    SetColor(clWindow);
    SetParentColor(false);
    FState->Owned.FTitleFont = std::make_unique<TFont>();
    FState->Owned.FTitleFont->OnChange = [this](TObject* Sender) { TitleFontChanged(Sender); };
    SetSaveCellExtents(false);
    FState->Look.FDefaultDrawing = true;
    FState->Owned.FBookmarks = std::make_unique<TVeskBookmarkList>(this);
    FState->Look.FHeaderColor = clBtnFace;
    FState->Owned.FHeaderFont = std::make_unique<TFont>();
    FState->Owned.FHeaderFont->OnChange = [this](TObject* Sender) { TitleFontChanged(Sender); };
    FState->Look.FHeaderLinesCount = 1;
    FState->Look.FTitleLinesCount = 1;
    FState->Rows.FLinesCount = 1;
    FState->Rows.FLinesCountMax = -1;
    FState->Rows.FLinesCountMin = 1;
    FState->Stretch.FStretchWidthMax = -1;
    FState->Stretch.FStretchWidthMin = -1;
    FState->Look.FFillerButton = true;
    FState->Look.FFillerColor = clBtnFace;
    FState->Hints.FHintOptions = DefaultVeskHintOptions;
    FState->Look.FFillerIndex = -7;
    FState->Look.FIndicatorWidth = 11;
    FState->Look.FFixedTheme = ftDefault;
    HideEditor();
    FState->Owned.FConstructing = false;
}

void TVeskCustomDBGrid::LoadImageResources() {
    auto work = std::make_unique<TBitmap>();
    FState->Owned.FDefaultIndicators = LoadImageStrip("VESKDBINDICATORS", work.get());
    FState->Owned.FCheckBoxImages = LoadImageStrip("VESKDBCHECKBOXES", work.get());
    FState->Owned.FDefaultMarkers = LoadImageStrip("VESKDBMARKERS", work.get());
}

void TVeskCustomDBGrid::CreateOwnedObjects() const {
    TVeskCustomDBGridPrivate::TOwned& o = FState->Owned;
    if (o.FFactoriesDone || o.FDestroying) return;
    // A base constructor cannot reach a descendant's factories: nothing may ask for these
    // objects before construction is complete.
    assert(!o.FConstructing);
    auto* self = const_cast<TVeskCustomDBGrid*>(this);
    o.FFactoriesDone = true;  // a factory that reads the grid sees what exists so far
    ScopeExit failed([&o] {
        if (!o.FColumns || !o.FDataLink || !o.FGridStyle) o.FFactoriesDone = false;
    });
    if (!o.FColumns) o.FColumns = self->CreateColumns();
    if (!o.FDataLink) o.FDataLink = self->CreateDataLink();
    if (!o.FGridStyle) o.FGridStyle = self->CreateGridStyle();
    assert(o.FColumns && o.FDataLink && o.FGridStyle);
}

TVeskDBGridColumns* TVeskCustomDBGrid::GetColumns() const {
    CreateOwnedObjects();
    return FState->Owned.FColumns.get();
}

TVeskGridDataLink* TVeskCustomDBGrid::GetDataLink() const {
    CreateOwnedObjects();
    return FState->Owned.FDataLink.get();
}

TVeskGridStyle* TVeskCustomDBGrid::GetGridStyle() const {
    CreateOwnedObjects();
    return FState->Owned.FGridStyle.get();
}

TVeskCustomDBGrid::~TVeskCustomDBGrid() {
    Destroying();
    TVeskCustomDBGridPrivate::TOwned& o = FState->Owned;
    o.FDestroying = true;
    o.FGridStyle.reset();
    FState->Refs.FIndicatorImages = nullptr;
    FState->Refs.FTitleMarkers = nullptr;
    FState->Refs.FTitleImages = nullptr;
    o.FCheckBoxImages.reset();
    SetMasterGrid(nullptr);
    // The follower unlinks itself now, while this grid can still be walked: the free notification
    // it would act on comes only after the grid's own parts are gone.
    if (FState->Master.FManageGrid && FState->Master.FManageGrid->FState->Master.FMasterGrid == this)
        FState->Master.FManageGrid->SetMasterGrid(nullptr);
    o.FHeaderFont.reset();
    o.FDefaultMarkers.reset();
    o.FColumns.reset();
    o.FShowingColumns.clear();
    o.FDataLink.reset();
    o.FDefaultIndicators.reset();
    o.FTitleFont.reset();
    o.FBookmarks.reset();
    o.FWorkBitmap.reset();
}

std::unique_ptr<TVeskDBGridColumns> TVeskCustomDBGrid::CreateColumns() {
    return std::make_unique<TVeskDBGridColumns>(this, TVeskColumn::StaticClass());
}

std::unique_ptr<TVeskGridDataLink> TVeskCustomDBGrid::CreateDataLink() { return std::make_unique<TVeskGridDataLink>(this); }

std::unique_ptr<TVeskGridStyle> TVeskCustomDBGrid::CreateGridStyle() { return std::make_unique<TVeskGridStyle>(this); }

// --- layout locks ---------------------------------------------------------------------------
void TVeskCustomDBGrid::BeginUpdate() { ++FState->Frame.FUpdateLock; }

void TVeskCustomDBGrid::EndUpdate() {
    if (FState->Frame.FUpdateLock > 0) --FState->Frame.FUpdateLock;
}

void TVeskCustomDBGrid::BeginLayout() {
    BeginUpdate();
    if (FState->Frame.FLayoutLock == 0) GetColumns()->BeginUpdate();
    ++FState->Frame.FLayoutLock;
}

void TVeskCustomDBGrid::EndLayout() {
    if (FState->Frame.FLayoutLock == 0) return;
    assert(FState->Frame.FUpdateLock >= FState->Frame.FLayoutLock);  // each layout level holds an update level
    ScopeExit unlock([this] {
        if (FState->Frame.FLayoutLock == 1) GetColumns()->EndUpdate();
        --FState->Frame.FLayoutLock;
        EndUpdate();
    });
    if (FState->Frame.FLayoutLock == 1) InternalLayout();
}

void TVeskCustomDBGrid::CancelLayout() {
    if (FState->Frame.FLayoutLock == 0) return;
    assert(FState->Frame.FUpdateLock >= FState->Frame.FLayoutLock);
    if (FState->Frame.FLayoutLock == 1) GetColumns()->EndUpdate();
    --FState->Frame.FLayoutLock;
    EndUpdate();
}

bool TVeskCustomDBGrid::AcquireLayoutLock() {
    if (FState->Frame.FUpdateLock != 0 || FState->Frame.FLayoutLock != 0) return false;
    BeginLayout();
    return true;
}

// Ends the caller's layout level without a layout and leaves a message to do it later. Without a
// window handle nothing is posted and only the level is given back.
void TVeskCustomDBGrid::DeferLayout() {
    if (HandleAllocated()) {
        TMsg m;
        // Looks without removing, so several deferrals in a row leave one message in the queue and
        // cause one layout.
        if (!PeekMessage(m, GetHandle(), CM_GRIDDEFERLAYOUT, CM_GRIDDEFERLAYOUT, PM_NOREMOVE))
            PostMessage(GetHandle(), CM_GRIDDEFERLAYOUT, 0, 0);
    }
    CancelLayout();
}

void TVeskCustomDBGrid::CMDeferLayout(TMessage&) {
    TCountGuard rowCountLock(FState->Frame.FRowCountLock);
    if (AcquireLayoutLock()) EndLayout();
    else DeferLayout();
}

// Does nothing while a lock is held. Under BeginLayout the request is covered by the layout the
// outermost EndLayout performs; under BeginUpdate alone it is dropped.
void TVeskCustomDBGrid::LayoutChanged() {
    if (AcquireLayoutLock()) EndLayout();
}

// --- options --------------------------------------------------------------------------------
void TVeskCustomDBGrid::SetOptions(TVeskDBGridOptions Value) {
    if (Value == FState->Frame.FOptions) return;
    TGridOptions grid;
    if (Value.Contains(dgColLines)) grid += TGridOptions{goFixedVertLine, goVertLine};
    if (Value.Contains(dgRowLines)) grid += TGridOptions{goFixedHorzLine, goHorzLine};
    if (Value.Contains(dgColumnResize)) grid += TGridOptions{goColSizing, goColMoving};
    if (Value.Contains(dgRowResize)) grid += goRowSizing;
    if (Value.Contains(dgTabs)) grid += goTabs;
    if (Value.Contains(dgRowSelect)) {
        grid += goRowSelect;
        Value -= TVeskDBGridOptions{dgEditing, dgAlwaysShowEditor};
    }
    for (int i = 0; i < GetColumns()->GetCount(); ++i) {
        TVeskColumn* c = GetColumns()->GetColumn(i);
        if (!c->GetShowEdit() || c->GetCheckBox()) {
            Value.Exclude(dgAlwaysShowEditor);
            break;
        }
    }
    if (Value.Contains(dgEditing)) grid += goEditing;
    if (Value.Contains(dgAlwaysShowEditor)) grid += goAlwaysShowEditor;
    if (Value.Contains(dgThumbTracking)) grid += goThumbTracking;
    TCustomGrid::SetOptions(grid);
    if (FState->Frame.FOptions.Contains(dgMultiSelect) && !Value.Contains(dgMultiSelect))
        FState->Owned.FBookmarks->Clear();
    const TVeskDBGridOptions changed = TVeskDBGridOptions::FromMask(FState->Frame.FOptions.Mask() ^ Value.Mask());
    FState->Frame.FOptions = Value;
    TCountGuard rowCountLock(FState->Frame.FRowCountLock);
    if (changed.Contains(dgForceSequence)) UpdateSequence();
    if (!(changed * LayoutOptions).Empty()) LayoutChanged();
    if (changed.Contains(dgIndicator) || changed.Contains(dgColLines)) StretchGrid();
    if (!(changed * TVeskDBGridOptions{dgMarkerAutoSwitch, dgMarkerAutoToggle, dgMarkerAscendOnly}).Empty())
        GetColumns()->UpdateMarkers();
}

// --- references and removed components ------------------------------------------------------
void TVeskCustomDBGrid::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomGrid::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FState->Refs.FFillerPopupMenu) SetFillerPopupMenu(nullptr);
    if (AComponent == FState->Refs.FIndicatorPopupMenu) SetIndicatorPopupMenu(nullptr);
    if (AComponent == FState->Refs.FIndicatorImages) SetIndicatorImages(nullptr);
    if (AComponent == FState->Refs.FTitleMarkers) SetTitleMarkers(nullptr);
    if (AComponent == FState->Refs.FTitleImages) SetTitleImages(nullptr);
    if (AComponent == FState->Master.FMasterGrid) SetMasterGrid(nullptr);
    if (!GetColumns()) return;
    // The component is already being torn down: compare addresses, never its dynamic type.
    for (int i = 0; i < GetColumns()->GetCount(); ++i) {
        TVeskColumn* c = GetColumns()->GetColumn(i);
        if (static_cast<TComponent*>(c->GetImages()) == AComponent) c->SetImages(nullptr);
        if (static_cast<TComponent*>(c->GetTitle()->GetPopupMenu()) == AComponent) c->GetTitle()->SetPopupMenu(nullptr);
        if (static_cast<TComponent*>(c->GetPopupMenu()) == AComponent) c->SetPopupMenu(nullptr);
    }
    if (!GetDataLink()) return;
    if (AComponent == GetDataSource()) SetDataSource(nullptr);
    // A field: one the map holds (the grid asked to hear of every mapped field) or a column shows.
    bool isField = GetDataLink()->MapsField(AComponent);
    for (int i = 0; i < GetColumns()->GetCount() && !isField; ++i)
        isField = static_cast<TComponent*>(GetColumns()->GetColumn(i)->GetBoundField()) == AComponent;
    if (isField) {
        bool changed = false;
        BeginLayout();
        auto finish = [&] {
            TDataSet* ds = GetDataLink()->GetDataSet();
            if (changed && ds && !ds->GetComponentState().Contains(csDestroying) && !ds->ControlsDisabled())
                EndLayout();
            else
                DeferLayout();
        };
        try {
            for (int i = 0; i < GetColumns()->GetCount(); ++i) {
                TVeskColumn* c = GetColumns()->GetColumn(i);
                if (static_cast<TComponent*>(c->GetBoundField()) == AComponent) {
                    c->SetField(nullptr);
                    changed = true;
                }
            }
        } catch (...) {
            finish();
            throw;
        }
        finish();
    }
}

void TVeskCustomDBGrid::SetIndicatorImages(TImageList* Value) {
    if (FState->Refs.FIndicatorImages == Value) return;
    FState->Refs.FIndicatorImages = Value;
    if (Value) Value->FreeNotification(this);
    if (FState->Frame.FOptions.Contains(dgIndicator)) LayoutChanged();
}

void TVeskCustomDBGrid::SetTitleImages(TImageList* Value) {
    if (FState->Refs.FTitleImages == Value) return;
    FState->Refs.FTitleImages = Value;
    if (Value) Value->FreeNotification(this);
    if (FState->Frame.FOptions.Contains(dgTitles)) LayoutChanged();
}

void TVeskCustomDBGrid::SetTitleMarkers(TImageList* Value) {
    if (FState->Refs.FTitleMarkers == Value) return;
    FState->Refs.FTitleMarkers = Value;
    if (Value) Value->FreeNotification(this);
    if (FState->Frame.FOptions.Contains(dgTitles)) LayoutChanged();
}

void TVeskCustomDBGrid::SetFillerPopupMenu(TPopupMenu* Value) {
    if (FState->Refs.FFillerPopupMenu == Value) return;
    FState->Refs.FFillerPopupMenu = Value;
    if (Value) Value->FreeNotification(this);
}

void TVeskCustomDBGrid::SetIndicatorPopupMenu(TPopupMenu* Value) {
    if (FState->Refs.FIndicatorPopupMenu == Value) return;
    FState->Refs.FIndicatorPopupMenu = Value;
    if (Value) Value->FreeNotification(this);
}

TImageList* TVeskCustomDBGrid::GetIndicators() const {
    return FState->Refs.FIndicatorImages ? FState->Refs.FIndicatorImages : FState->Owned.FDefaultIndicators.get();
}

TImageList* TVeskCustomDBGrid::GetMarkers() const {
    return FState->Refs.FTitleMarkers ? FState->Refs.FTitleMarkers : FState->Owned.FDefaultMarkers.get();
}

// --- data source ----------------------------------------------------------------------------
TDataSource* TVeskCustomDBGrid::GetDataSource() const {
    return GetDataLink() ? GetDataLink()->GetDataSource() : nullptr;
}

void TVeskCustomDBGrid::SetDataSource(TDataSource* Value) {
    if (Value == GetDataLink()->GetDataSource()) return;
    if (Value && Value->GetDataSet() && Value->GetDataSet()->IsUniDirectional())
        throw EDatabaseError(SDataSetUnidirectional);
    FState->Owned.FBookmarks->Clear();
    GetDataLink()->SetDataSource(Value);
    if (Value) Value->FreeNotification(this);
}

bool TVeskCustomDBGrid::LinkIsActive() const { return GetDataLink() && GetDataLink()->GetActive(); }

// --- columns, fonts, bidirectional mode -----------------------------------------------------
void TVeskCustomDBGrid::SetColumns(TVeskDBGridColumns* Value) { GetColumns()->Assign(Value); }

void TVeskCustomDBGrid::Loaded() {
    TCustomGrid::Loaded();
    if (GetColumns()->GetCount() > 0) TCustomGrid::SetColCount(GetColumns()->GetCount());
    LayoutChanged();
}

void TVeskCustomDBGrid::SetEnabled(bool Value) {
    if (Value == GetEnabled()) return;
    TCustomGrid::SetEnabled(Value);
    Invalidate();
}

void TVeskCustomDBGrid::SetTitleFont(TFont* Value) {
    FState->Owned.FTitleFont->Assign(Value);
    if (FState->Frame.FOptions.Contains(dgTitles)) LayoutChanged();
}

void TVeskCustomDBGrid::SetHeaderFont(TFont* Value) {
    FState->Owned.FHeaderFont->Assign(Value);
    if (FState->Frame.FOptions.Contains(dgTitles) && FState->Frame.FOptions.Contains(dgTitleHeaders)) LayoutChanged();
}

void TVeskCustomDBGrid::TitleFontChanged(TObject*) {
    if (!FState->Frame.FChangingTitleFonts && !GetComponentState().Contains(csLoading)) SetParentFont(false);
    if (FState->Frame.FOptions.Contains(dgTitles)) LayoutChanged();
}

void TVeskCustomDBGrid::CMFontChanged(TMessage& Message) {
    TCustomGrid::CMFontChanged(Message);
    TLayoutGuard layout(this);
    for (int i = 0; i < GetColumns()->GetCount(); ++i) GetColumns()->GetColumn(i)->RefreshDefaultFont();
}

void TVeskCustomDBGrid::CMParentFontChanged(TMessage& Message) {
    TCustomGrid::CMParentFontChanged(Message);
    if (!GetParentFont()) return;
    {
        TRestoreGuard<bool> guard(FState->Frame.FChangingTitleFonts, true);
        SetTitleFont(GetFont());
        SetHeaderFont(GetFont());
    }
    LayoutChanged();
}

void TVeskCustomDBGrid::CMBiDiModeChanged(TMessage& Message) {
    TCustomGrid::CMBiDiModeChanged(Message);
    for (int i = 0; i < GetComponentCount(); ++i) {
        auto* g = dynamic_cast<TVeskCustomDBGrid*>(GetComponent(i));
        // The mode is set on the parent control of an owned grid, not on the grid itself; owned
        // grids without a parent are passed over.
        if (g && g->GetParent()) g->GetParent()->SetBiDiMode(GetBiDiMode());
    }
    // while Synchronize writes into this grid, its other settings are not yet the master's
    if (!GetSynchronizing()) Synchronize();
}

void TVeskCustomDBGrid::Dispatch(TMessage& Message) {
    // The message posted by DeferLayout comes back here. The three messages handled in this method
    // do not reach the base class.
    if (Message.Msg == CM_GRIDDEFERLAYOUT) {
        CMDeferLayout(Message);
        return;
    }
    if (Message.Msg == CM_HINTSHOWPAUSE) {
        CMHintShowPause(Message);
        return;
    }
    if (Message.Msg == CM_DESIGNHITTEST) {
        CMDesignHitTest(Message);
        return;
    }
    TCustomGrid::Dispatch(Message);
}

void TVeskCustomDBGrid::CreateWnd() {
    {
        TGridUpdateGuard update(this);
        TCustomGrid::CreateWnd();
    }
    UpdateRowCount();
    UpdateActive();
    UpdateScrollBar();
    FState->Input.FGridImeName = GetImeName();
    FState->Input.FGridImeMode = GetImeMode();
}

// False means only that focus was asked for and neither the grid nor its in-place editor has it.
// When the grid cannot take focus, or at design time, nothing is tried and the answer is true.
bool TVeskCustomDBGrid::AcquireFocus() {
    if (CanFocus() && !GetComponentState().Contains(csDesigning)) {
        SetFocus();
        return Focused() || (GetInplaceEditor() && GetInplaceEditor()->Focused());
    }
    return true;
}

bool TVeskCustomDBGrid::ExecuteAction(TBasicAction* Action) {
    return GetDataLink() && GetDataLink()->ExecuteAction(Action);
}
bool TVeskCustomDBGrid::UpdateAction(TBasicAction* Action) {
    return GetDataLink() && GetDataLink()->UpdateAction(Action);
}

// --- streaming ------------------------------------------------------------------------------
bool TVeskCustomDBGrid::StoreColumns() const { return GetColumns()->GetState() == csCustomized; }

void TVeskCustomDBGrid::DefineProperties(TFiler* Filer) {
    TCustomGrid::DefineProperties(Filer);
    auto* ancestor = dynamic_cast<TVeskCustomDBGrid*>(Filer->GetAncestor());
    bool columnsHaveData;
    if (!ancestor) {
        columnsHaveData = GetColumns()->GetState() == csCustomized;
    } else if (ancestor->GetColumns()->GetState() != GetColumns()->GetState()) {
        columnsHaveData = true;
    } else {
        columnsHaveData = GetColumns()->GetState() == csCustomized &&
                          !CollectionsEqual(GetColumns(), ancestor->GetColumns(), this, ancestor);
    }
    Filer->DefineProperty(
        "Columns", [this](TReader* R) { ReadColumns(R); }, [this](TWriter* W) { WriteColumns(W); }, columnsHaveData);
    Filer->DefineProperty(
        "OrderFields", [this](TReader* R) { ReadOrderFields(R); }, [this](TWriter* W) { WriteOrderFields(W); },
        !GetOrderFields().empty());
}

void TVeskCustomDBGrid::WriteColumns(TWriter* Writer) {
    if (GetColumns()->GetState() == csCustomized) {
        Writer->WriteCollection(GetColumns());
    } else {
        TVeskDBGridColumns empty(this, TVeskColumn::StaticClass());
        Writer->WriteCollection(&empty);
    }
}

void TVeskCustomDBGrid::ReadColumns(TReader* Reader) {
    GetColumns()->Clear();
    if (Reader->ReadValue() != vaCollection) throw EReadError("Columns: a collection was expected");
    Reader->ReadCollection(GetColumns());
}

// Writes exactly one string. ReadOrderFields has to consume one even where it ignores the text, or
// the reader would lose its place in the stream.
void TVeskCustomDBGrid::WriteOrderFields(TWriter* Writer) { Writer->WriteString(GetOrderFields()); }

// A grid class that does not publish OrderFields reads the text and leaves the order as it is.
void TVeskCustomDBGrid::ReadOrderFields(TReader* Reader) { (void)Reader->ReadString(); }

}  // namespace vesk
