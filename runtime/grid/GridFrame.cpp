// The grid's frame: construction and destruction, options, the layout locks, removed
// components, the data source, fonts and bidirectional mode, image lists, streaming of the
// Columns and OrderFields pseudo-properties, and the process-wide work bitmap.
//
// Construction: TCustomGrid → image lists from the resources → offsets and options → platform
//               settings → work bitmap → Columns → DataLink → fonts → Bookmarks → GridStyle.
// Layout locks: LayoutChanged → AcquireLayoutLock → EndLayout → InternalLayout (GridLayout.cpp);
//               DeferLayout posts CM_GRIDDEFERLAYOUT once → CMDeferLayout retries.
// Options:      SetOptions → platform options → Bookmarks → UpdateSequence / LayoutChanged /
//               StretchGrid / UpdateMarkers by what changed.

#include <algorithm>

#include "platform/classes/Filer.h"
#include "platform/classes/Streams.h"
#include "platform/rtl/ResStrings.h"
#include "platform/rtl/ScopeExit.h"
#include "platform/rtl/SysLocale.h"
#include "runtime/grid/VeskBookmarkList.h"
#include "runtime/grid/VeskCustomDBGrid.h"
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
TBitmap* gWorkBitmap = nullptr;
// One count for all grids in the process: gWorkBitmap exists while this is above zero and is null
// at zero.
int gWorkBitmapUsers = 0;

void AcquireWorkBitmap() {
    if (gWorkBitmapUsers++ == 0) gWorkBitmap = new TBitmap();
}

// With two grids alive the first release takes the count from 2 to 1 and keeps the bitmap; the
// second reaches 0 and deletes it. Clearing the pointer lets the next AcquireWorkBitmap start
// afresh, and the test for zero keeps an extra release from driving the count negative.
void ReleaseWorkBitmap() {
    if (gWorkBitmapUsers > 0 && --gWorkBitmapUsers == 0) {
        delete gWorkBitmap;
        gWorkBitmap = nullptr;
    }
}

// Loads a strip of square images into a new list. A resource that is not found gives an empty
// list, not null. Work is only scratch space, and its previous content is replaced.
std::unique_ptr<TImageList> LoadImageStrip(const char* Resource, TBitmap* Work) {
    const TResourceData res = FindGridResource(Resource);
    auto list = std::make_unique<TImageList>(nullptr);
    if (!res.Data) return list;
    TMemoryStream stream;
    stream.WriteBuffer(res.Data, static_cast<int64_t>(res.Size));
    // Writing left the position at the end of the stream, and LoadFromStream reads from the
    // current position.
    stream.SetPosition(0);
    Work->LoadFromStream(&stream);
    // The strip's height serves as both width and height of one image, so a strip 64 wide and 16
    // high is cut into four images of 16 by 16. The size has to be set before AddMasked, which
    // cuts by it; olive pixels become transparent.
    list->SetWidth(Work->GetHeight());
    list->SetHeight(Work->GetHeight());
    list->AddMasked(Work, clOlive);
    return list;
}
}  // namespace

// Null while no grid exists. The grids own the bitmap jointly through the count, so a caller must
// not delete it or keep the pointer beyond the life of the last grid.
TBitmap* TVeskCustomDBGrid::GridWorkBitmap() { return gWorkBitmap; }
int TVeskCustomDBGrid::GridWorkBitmapUsers() { return gWorkBitmapUsers; }

// --- construction and destruction -----------------------------------------------------------
TVeskCustomDBGrid::TVeskCustomDBGrid(TComponent* AOwner) : TCustomGrid(AOwner) {
    TCustomGrid::SetDefaultDrawing(false);
    LoadImageResources();
    FTitleOffset = 1;
    FIndicatorOffset = 1;
    // Written straight to the field: SetOptions walks FColumns, which is not created until further
    // down.
    FOptions = DefaultVeskDBGridOptions;
    if (SysLocale.PriLangID == LANG_KOREAN) FOptions.Include(dgAlwaysShowEditor);
    SetDesignOptionsBoost(TGridOptions{goColSizing, goRowSizing});
    SetVirtualView(true);
    AcquireWorkBitmap();
    // The base grid is given the horizontal bar only, while FScrollBars holds ssBoth. The two
    // values differ from the start, so one cannot be read in place of the other.
    TCustomGrid::SetScrollBars(ssHorizontal);
    FScrollBars = ssBoth;
    TCustomGrid::SetOptions(TGridOptions{goFixedVertLine, goFixedHorzLine, goVertLine, goHorzLine, goRowSizing,
                                         goColSizing, goColMoving, goEditing, goTabs});
    FColumns = CreateColumns();
    FShowingColumns.clear();
    TCustomGrid::SetRowCount(2);
    TCustomGrid::SetColCount(2);
    FDataLink = CreateDataLink();
    SetColor(clWindow);
    SetParentColor(false);
    FTitleFont = std::make_unique<TFont>();
    // A font change ends in LayoutChanged, which locks FColumns through BeginLayout, so the
    // columns have to exist before this handler is attached.
    FTitleFont->OnChange = [this](TObject* Sender) { TitleFontChanged(Sender); };
    SetSaveCellExtents(false);
    FDefaultDrawing = true;
    FBookmarks = std::make_unique<TVeskBookmarkList>(this);
    FHeaderColor = clBtnFace;
    FHeaderFont = std::make_unique<TFont>();
    FHeaderFont->OnChange = [this](TObject* Sender) { TitleFontChanged(Sender); };
    FHeaderLinesCount = 1;
    FTitleLinesCount = 1;
    FLinesCount = 1;
    FLinesCountMax = -1;
    FLinesCountMin = 1;
    FStretchWidthMax = -1;
    FStretchWidthMin = -1;
    FFillerButton = true;
    FFillerColor = clBtnFace;
    FHintOptions = DefaultVeskHintOptions;
    FFillerIndex = -7;
    FIndicatorWidth = 11;
    FFixedTheme = ftDefault;
    FGridStyle = CreateGridStyle();
    HideEditor();
}

// Works with a scratch bitmap of its own, shared by the three loads and freed on return. The
// constructor calls this before AcquireWorkBitmap, when gWorkBitmap may still be null.
void TVeskCustomDBGrid::LoadImageResources() {
    auto work = std::make_unique<TBitmap>();
    FDefaultIndicators = LoadImageStrip("VESKDBINDICATORS", work.get());
    FCheckBoxImages = LoadImageStrip("VESKDBCHECKBOXES", work.get());
    FDefaultMarkers = LoadImageStrip("VESKDBMARKERS", work.get());
}

TVeskCustomDBGrid::~TVeskCustomDBGrid() {
    // Sets csDestroying before any part is released, so code that runs during the teardown can
    // tell from the component state.
    Destroying();
    FGridStyle.reset();
    // These three lists belong to others and are only forgotten here; the default lists and the
    // check box images are the grid's own and are deleted.
    FIndicatorImages = nullptr;
    FTitleMarkers = nullptr;
    FTitleImages = nullptr;
    FCheckBoxImages.reset();
    SetMasterGrid(nullptr);
    // The follower unlinks itself now, while this grid can still be walked: the free notification
    // it would act on comes only after the grid's own parts are gone.
    if (FManageGrid && FManageGrid->FMasterGrid == this) FManageGrid->SetMasterGrid(nullptr);
    FHeaderFont.reset();
    FDefaultMarkers.reset();
    FColumns.reset();
    FShowingColumns.clear();
    FDataLink.reset();
    FDefaultIndicators.reset();
    FTitleFont.reset();
    FBookmarks.reset();
    // Pairs with the one AcquireWorkBitmap in the constructor.
    ReleaseWorkBitmap();
}

std::unique_ptr<TVeskDBGridColumns> TVeskCustomDBGrid::CreateColumns() {
    return std::make_unique<TVeskDBGridColumns>(this, TVeskColumn::StaticClass());
}

std::unique_ptr<TVeskGridDataLink> TVeskCustomDBGrid::CreateDataLink() { return std::make_unique<TVeskGridDataLink>(this); }

std::unique_ptr<TVeskGridStyle> TVeskCustomDBGrid::CreateGridStyle() { return std::make_unique<TVeskGridStyle>(this); }

// --- layout locks ---------------------------------------------------------------------------
void TVeskCustomDBGrid::BeginUpdate() { ++FUpdateLock; }

// Only lowers the count: a layout asked for while the lock was held is not made up here, so the
// caller has to request it again. A call without a matching BeginUpdate is ignored.
void TVeskCustomDBGrid::EndUpdate() {
    if (FUpdateLock > 0) --FUpdateLock;
}

// Can be nested. Two calls leave both FLayoutLock and FUpdateLock at 2, but FColumns gets a single
// BeginUpdate, from the outermost call. Each call needs one EndLayout, CancelLayout or
// DeferLayout.
void TVeskCustomDBGrid::BeginLayout() {
    BeginUpdate();
    if (FLayoutLock == 0) FColumns->BeginUpdate();
    ++FLayoutLock;
}

void TVeskCustomDBGrid::EndLayout() {
    if (FLayoutLock == 0) return;
    // Runs on leaving the function, also when InternalLayout throws, so the locks are given back
    // either way. FColumns is released while the count still reads 1, which marks the outermost
    // level.
    ScopeExit unlock([this] {
        if (FLayoutLock == 1) FColumns->EndUpdate();
        --FLayoutLock;
        EndUpdate();
    });
    // Only the outermost level lays out, and with the locks still held: a LayoutChanged called
    // from inside finds them taken and returns instead of starting a second layout.
    if (FLayoutLock == 1) InternalLayout();
}

// Gives back one level just as EndLayout does, but without the layout.
void TVeskCustomDBGrid::CancelLayout() {
    if (FLayoutLock == 0) return;
    if (FLayoutLock == 1) FColumns->EndUpdate();
    --FLayoutLock;
    EndUpdate();
}

// Succeeds only when neither lock is held. After true the caller holds one layout level and must
// end it; after false nothing was taken.
bool TVeskCustomDBGrid::AcquireLayoutLock() {
    if (FUpdateLock != 0 || FLayoutLock != 0) return false;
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
    // Held across the whole retry and lowered by the ScopeExit even if the layout throws.
    ++FRowCountLock;
    ScopeExit unlock([this] { --FRowCountLock; });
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
    if (Value == FOptions) return;
    TGridOptions grid;
    if (Value.Contains(dgColLines)) grid += TGridOptions{goFixedVertLine, goVertLine};
    if (Value.Contains(dgRowLines)) grid += TGridOptions{goFixedHorzLine, goHorzLine};
    if (Value.Contains(dgColumnResize)) grid += TGridOptions{goColSizing, goColMoving};
    if (Value.Contains(dgRowResize)) grid += goRowSizing;
    if (Value.Contains(dgTabs)) grid += goTabs;
    if (Value.Contains(dgRowSelect)) {
        grid += goRowSelect;
        // Selecting whole rows rules out editing. The two options are removed before the tests
        // below, so goEditing and goAlwaysShowEditor are not set and the stored options agree with
        // the platform's.
        Value -= TVeskDBGridOptions{dgEditing, dgAlwaysShowEditor};
    }
    for (int i = 0; i < FColumns->GetCount(); ++i) {
        TVeskColumn* c = FColumns->GetColumn(i);
        // One column that shows no editor, or that is a check box column, is enough to switch the
        // permanent editor off for the whole grid.
        if (!c->GetShowEdit() || c->GetCheckBox()) {
            Value.Exclude(dgAlwaysShowEditor);
            break;
        }
    }
    if (Value.Contains(dgEditing)) grid += goEditing;
    if (Value.Contains(dgAlwaysShowEditor)) grid += goAlwaysShowEditor;
    if (Value.Contains(dgThumbTracking)) grid += goThumbTracking;
    TCustomGrid::SetOptions(grid);
    // FOptions still holds the old set here, which is how the loss of dgMultiSelect is noticed;
    // the selection goes with it.
    if (FOptions.Contains(dgMultiSelect) && !Value.Contains(dgMultiSelect)) FBookmarks->Clear();
    // The exclusive or leaves the options that differ: from {dgTitles, dgTabs} to {dgTitles,
    // dgEditing} it gives {dgTabs, dgEditing}. Value has already lost the options ruled out above,
    // so asking again for dgRowSelect together with dgEditing gives an empty set, and none of the
    // updates below run.
    const TVeskDBGridOptions changed = TVeskDBGridOptions::FromMask(FOptions.Mask() ^ Value.Mask());
    // Stored before the updates that follow, so that they work from the new options.
    FOptions = Value;
    ++FRowCountLock;
    ScopeExit unlock([this] { --FRowCountLock; });
    if (changed.Contains(dgForceSequence)) UpdateSequence();
    if (!(changed * LayoutOptions).Empty()) LayoutChanged();
    if (changed.Contains(dgIndicator) || changed.Contains(dgColLines)) StretchGrid();
    if (!(changed * TVeskDBGridOptions{dgMarkerAutoSwitch, dgMarkerAutoToggle, dgMarkerAscendOnly}).Empty())
        FColumns->UpdateMarkers();
}

// --- references and removed components ------------------------------------------------------
void TVeskCustomDBGrid::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomGrid::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == FFillerPopupMenu) SetFillerPopupMenu(nullptr);
    if (AComponent == FIndicatorPopupMenu) SetIndicatorPopupMenu(nullptr);
    if (AComponent == FIndicatorImages) SetIndicatorImages(nullptr);
    if (AComponent == FTitleMarkers) SetTitleMarkers(nullptr);
    if (AComponent == FTitleImages) SetTitleImages(nullptr);
    if (AComponent == FMasterGrid) SetMasterGrid(nullptr);
    // The references above can be cleared without the columns. What follows needs them, and they
    // are absent early in the constructor and late in the destructor; the same goes for the
    // FDataLink test below.
    if (!FColumns) return;
    // The component is already being torn down: compare addresses, never its dynamic type.
    for (int i = 0; i < FColumns->GetCount(); ++i) {
        TVeskColumn* c = FColumns->GetColumn(i);
        if (static_cast<TComponent*>(c->GetImages()) == AComponent) c->SetImages(nullptr);
        if (static_cast<TComponent*>(c->GetTitle()->GetPopupMenu()) == AComponent) c->GetTitle()->SetPopupMenu(nullptr);
        if (static_cast<TComponent*>(c->GetPopupMenu()) == AComponent) c->SetPopupMenu(nullptr);
    }
    if (!FDataLink) return;
    if (AComponent == GetDataSource()) SetDataSource(nullptr);
    // A field: one the map holds (the grid asked to hear of every mapped field) or a column shows.
    bool isField = FDataLink->MapsField(AComponent);
    for (int i = 0; i < FColumns->GetCount() && !isField; ++i)
        isField = static_cast<TComponent*>(FColumns->GetColumn(i)->GetBoundField()) == AComponent;
    if (isField) {
        bool changed = false;
        BeginLayout();
        // Ends the level opened by BeginLayout in exactly one way. The layout runs at once only if
        // a column lost its field and the dataset is neither being destroyed nor has its controls
        // disabled; otherwise it is left to the posted message. A field that is mapped but shown
        // by no column therefore also takes the deferred way.
        auto finish = [&] {
            TDataSet* ds = FDataLink->GetDataSet();
            if (changed && ds && !ds->GetComponentState().Contains(csDestroying) && !ds->ControlsDisabled())
                EndLayout();
            else
                DeferLayout();
        };
        try {
            for (int i = 0; i < FColumns->GetCount(); ++i) {
                TVeskColumn* c = FColumns->GetColumn(i);
                if (static_cast<TComponent*>(c->GetBoundField()) == AComponent) {
                    c->SetField(nullptr);
                    changed = true;
                }
            }
        } catch (...) {
            // The level has to be given back on this path too, or the grid would stay locked and
            // ignore every later LayoutChanged.
            finish();
            throw;
        }
        finish();
    }
}

void TVeskCustomDBGrid::SetIndicatorImages(TImageList* Value) {
    if (FIndicatorImages == Value) return;
    FIndicatorImages = Value;
    // Makes the list report its destruction to Notification, which sets the reference back to
    // null. A list replaced earlier may still report, but its address no longer matches this
    // field.
    if (Value) Value->FreeNotification(this);
    if (FOptions.Contains(dgIndicator)) LayoutChanged();
}

void TVeskCustomDBGrid::SetTitleImages(TImageList* Value) {
    if (FTitleImages == Value) return;
    FTitleImages = Value;
    if (Value) Value->FreeNotification(this);
    if (FOptions.Contains(dgTitles)) LayoutChanged();
}

void TVeskCustomDBGrid::SetTitleMarkers(TImageList* Value) {
    if (FTitleMarkers == Value) return;
    FTitleMarkers = Value;
    if (Value) Value->FreeNotification(this);
    if (FOptions.Contains(dgTitles)) LayoutChanged();
}

void TVeskCustomDBGrid::SetFillerPopupMenu(TPopupMenu* Value) {
    if (FFillerPopupMenu == Value) return;
    FFillerPopupMenu = Value;
    if (Value) Value->FreeNotification(this);
}

void TVeskCustomDBGrid::SetIndicatorPopupMenu(TPopupMenu* Value) {
    if (FIndicatorPopupMenu == Value) return;
    FIndicatorPopupMenu = Value;
    if (Value) Value->FreeNotification(this);
}

// The assigned list takes precedence. Once it is removed or destroyed the built-in one takes over
// again; the caller owns neither.
TImageList* TVeskCustomDBGrid::GetIndicators() const {
    return FIndicatorImages ? FIndicatorImages : FDefaultIndicators.get();
}

TImageList* TVeskCustomDBGrid::GetMarkers() const { return FTitleMarkers ? FTitleMarkers : FDefaultMarkers.get(); }

// --- data source ----------------------------------------------------------------------------
TDataSource* TVeskCustomDBGrid::GetDataSource() const { return FDataLink ? FDataLink->GetDataSource() : nullptr; }

void TVeskCustomDBGrid::SetDataSource(TDataSource* Value) {
    if (Value == FDataLink->GetDataSource()) return;
    // Checked before anything changes, so a refused source leaves the old one and the selection in
    // place.
    if (Value && Value->GetDataSet() && Value->GetDataSet()->IsUniDirectional())
        throw EDatabaseError(SDataSetUnidirectional);
    // Bookmarks mean something only in the dataset they were taken from, so the selection is
    // dropped before the link moves to another source.
    FBookmarks->Clear();
    FDataLink->SetDataSource(Value);
    if (Value) Value->FreeNotification(this);
}

bool TVeskCustomDBGrid::LinkIsActive() const { return FDataLink && FDataLink->GetActive(); }

// --- columns, fonts, bidirectional mode -----------------------------------------------------
void TVeskCustomDBGrid::SetColumns(TVeskDBGridColumns* Value) { FColumns->Assign(Value); }

void TVeskCustomDBGrid::Loaded() {
    TCustomGrid::Loaded();
    // With no columns defined the base keeps the count it already had, which the constructor set
    // to 2.
    if (FColumns->GetCount() > 0) TCustomGrid::SetColCount(FColumns->GetCount());
    LayoutChanged();
}

void TVeskCustomDBGrid::SetEnabled(bool Value) {
    if (Value == GetEnabled()) return;
    TCustomGrid::SetEnabled(Value);
    Invalidate();
}

void TVeskCustomDBGrid::SetTitleFont(TFont* Value) {
    // Copies into the grid's own font, so the caller keeps Value. A change reaches
    // TitleFontChanged, which also stops the grid from following its parent's font.
    FTitleFont->Assign(Value);
    if (FOptions.Contains(dgTitles)) LayoutChanged();
}

void TVeskCustomDBGrid::SetHeaderFont(TFont* Value) {
    FHeaderFont->Assign(Value);
    if (FOptions.Contains(dgTitles) && FOptions.Contains(dgTitleHeaders)) LayoutChanged();
}

void TVeskCustomDBGrid::TitleFontChanged(TObject*) {
    // A title or header font set on its own ends the use of the parent's font. Two cases are
    // exempt: loading from a stream, and CMParentFontChanged copying the parent's font in.
    if (!FChangingTitleFonts && !GetComponentState().Contains(csLoading)) SetParentFont(false);
    if (FOptions.Contains(dgTitles)) LayoutChanged();
}

void TVeskCustomDBGrid::CMFontChanged(TMessage& Message) {
    TCustomGrid::CMFontChanged(Message);
    // Holds the layout back while the columns refresh their fonts one by one, so there is one
    // layout at the end instead of one for each column.
    BeginLayout();
    ScopeExit done([this] { EndLayout(); });
    for (int i = 0; i < FColumns->GetCount(); ++i) FColumns->GetColumn(i)->RefreshDefaultFont();
}

void TVeskCustomDBGrid::CMParentFontChanged(TMessage& Message) {
    TCustomGrid::CMParentFontChanged(Message);
    if (!GetParentFont()) return;
    {
        // Without the flag, copying the fonts would run TitleFontChanged into SetParentFont(false)
        // and switch off the very setting that led here. Both fonts share that handler, so one
        // flag covers both.
        TRestoreGuard<bool> guard(FChangingTitleFonts, true);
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
        // Keeps LayoutChanged from acting while the base creates the window. The inner block ends
        // the lock before the updates below, which are called explicitly because EndUpdate makes
        // up for nothing.
        BeginUpdate();
        ScopeExit done([this] { EndUpdate(); });
        TCustomGrid::CreateWnd();
    }
    UpdateRowCount();
    UpdateActive();
    UpdateScrollBar();
    FGridImeName = GetImeName();
    FGridImeMode = GetImeMode();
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

bool TVeskCustomDBGrid::ExecuteAction(TBasicAction* Action) { return FDataLink && FDataLink->ExecuteAction(Action); }
bool TVeskCustomDBGrid::UpdateAction(TBasicAction* Action) { return FDataLink && FDataLink->UpdateAction(Action); }

// --- streaming ------------------------------------------------------------------------------
bool TVeskCustomDBGrid::StoreColumns() const { return FColumns->GetState() == csCustomized; }

void TVeskCustomDBGrid::DefineProperties(TFiler* Filer) {
    TCustomGrid::DefineProperties(Filer);
    auto* ancestor = dynamic_cast<TVeskCustomDBGrid*>(Filer->GetAncestor());
    bool columnsHaveData;
    if (!ancestor) {
        columnsHaveData = FColumns->GetState() == csCustomized;
    } else if (ancestor->FColumns->GetState() != FColumns->GetState()) {
        // When the states differ the property is written even if this grid's columns are not
        // customized. WriteColumns then stores an empty collection, which replaces the ancestor's
        // columns on reading.
        columnsHaveData = true;
    } else {
        // Both customized: written only if the collections differ. Both not customized: nothing to
        // write.
        columnsHaveData = FColumns->GetState() == csCustomized &&
                          !CollectionsEqual(FColumns.get(), ancestor->FColumns.get(), this, ancestor);
    }
    Filer->DefineProperty(
        "Columns", [this](TReader* R) { ReadColumns(R); }, [this](TWriter* W) { WriteColumns(W); }, columnsHaveData);
    Filer->DefineProperty(
        "OrderFields", [this](TReader* R) { ReadOrderFields(R); }, [this](TWriter* W) { WriteOrderFields(W); },
        !GetOrderFields().empty());
}

void TVeskCustomDBGrid::WriteColumns(TWriter* Writer) {
    if (FColumns->GetState() == csCustomized) {
        Writer->WriteCollection(FColumns.get());
    } else {
        // A temporary empty collection stands in for columns that are not customized, so those are
        // not saved as if they had been defined by hand.
        TVeskDBGridColumns empty(this, TVeskColumn::StaticClass());
        Writer->WriteCollection(&empty);
    }
}

void TVeskCustomDBGrid::ReadColumns(TReader* Reader) {
    FColumns->Clear();
    // ReadValue consumes the type tag, which ReadCollection expects to be already gone. The
    // columns are cleared first so that those read replace the old ones instead of joining them.
    if (Reader->ReadValue() != vaCollection) throw EReadError("Columns: a collection was expected");
    Reader->ReadCollection(FColumns.get());
}

// Writes exactly one string. ReadOrderFields has to consume one even where it ignores the text, or
// the reader would lose its place in the stream.
void TVeskCustomDBGrid::WriteOrderFields(TWriter* Writer) { Writer->WriteString(GetOrderFields()); }

// A grid class that does not publish OrderFields reads the text and leaves the order as it is.
void TVeskCustomDBGrid::ReadOrderFields(TReader* Reader) { (void)Reader->ReadString(); }

}  // namespace vesk
