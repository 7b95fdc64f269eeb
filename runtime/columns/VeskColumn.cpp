// Columns and their collection.
//
// Defaults:   GetColor/GetFont/GetAlignment/GetReadOnly/GetImeMode/GetImeName/GetWidth read the
//             assigned value (member in AssignedValues) or the default (field, grid, constant).
// Binding:    GetField (lazy) → SetField → RestoreDefaults on default columns.
// Widths:     SetWidth → clamp to WidthMin/WidthMax → BaseWidth under stretching → StretchGrid
//             → Synchronize → Changed.  DefaultWidth measures "0" × DisplayWidth on the grid canvas.
// Tree:       GetParentColumn → Depth / GetShowing / GetExpandIndex / GetExpandWidth.
// Moving:     SetIndex moves a customised column with its children, or reorders the dataset's
//             fields for a default column.
// Collection: Update(item) → LayoutChanged (nullptr) or InvalidateCol + ColWidths (one column).

#include "runtime/columns/VeskColumn.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdint>
#include <utility>

#include "platform/controls/Menus.h"
#include "platform/graphics/ImgList.h"
#include "platform/rtl/ResStrings.h"
#include "platform/rtl/ScopeExit.h"
#include "runtime/grid/VeskCustomDBGrid.h"
#include "runtime/grid/GridGuards.h"
#include "runtime/render/MeasureDC.h"

namespace vesk {

VESK_IMPLEMENT_CLASS(TVeskColumn);
VESK_IMPLEMENT_CLASS(TVeskDBGridColumns);

// Copies a font without running the target's OnChange. FontChanged would otherwise mark cvFont as
// assigned, and a font that merely follows the grid would stop following it. The handler goes back
// through the scope exit, so it also returns when Assign throws.
void SilentFontCopy(TFont* Dest, TFont* Source) {
    TNotifyEvent saved = std::move(Dest->OnChange);
    Dest->OnChange = nullptr;
    ScopeExit restore([&] { Dest->OnChange = std::move(saved); });
    Dest->Assign(Source);
}

// --- TVeskColumn ----------------------------------------------------------------------------
TVeskColumn::TVeskColumn(TCollection* Collection) : TCollectionItem(nullptr) {
    TVeskCustomDBGrid* grid = nullptr;
    if (auto* cols = dynamic_cast<TVeskDBGridColumns*>(Collection)) grid = cols->GetGrid();
    // The layout taken here is released by CompleteCreation, which the collection calls once
    // the column is complete; a constructor that fails releases it at once.
    if (grid) grid->BeginLayout();
    ScopeExit failed([grid] {
        if (grid) grid->EndLayout();
    });
    // The base class was built with nullptr, so the column joins its collection only here, when
    // the grid's layout is already held.
    SetCollection(Collection);
    FCheckBoxValues = DefaultCheckBoxValues();
    FFont = std::make_unique<TFont>();
    FFont->Assign(DefaultFont());
    // The handler is attached after the default font has been copied; attached earlier, that copy
    // could count as a change and make the font an assigned value.
    FFont->OnChange = [this](TObject* Sender) { FontChanged(Sender); };
    FImeName = Screen ? Screen->GetDefaultIme() : String();
    // Ownership of the open layout passes to FCreationLayout here, and only then is the local
    // release dismissed, so exactly one of them ends it.
    FCreationLayout = grid;
    failed.Dismiss();
}

void TVeskColumn::CompleteCreation() {
    // The member is emptied before anything else runs, so the destructor cannot release the same
    // layout a second time. EndLayout follows on leaving, even when making the title throws.
    TVeskCustomDBGrid* grid = std::exchange(FCreationLayout, nullptr);
    ScopeExit done([grid] {
        if (grid) grid->EndLayout();
    });
    GetTitle();
}

// Replaces the owned title with a new one from CreateTitle. It is const so that const readers can
// create the title on demand; the assert demands that CreateTitle returns an object.
TVeskColumnTitle* TVeskColumn::MakeTitle() const {
    FTitle.reset(const_cast<TVeskColumn*>(this)->CreateTitle());
    assert(FTitle);
    return FTitle.get();
}

TVeskColumn::~TVeskColumn() {
    // A descendant's constructor failed before the collection completed this column.
    if (FCreationLayout) FCreationLayout->CancelLayout();
    if (TVeskDBGridColumns* cols = GetColumns()) {
        // The order list holds plain pointers to columns, so a column has to take itself out
        // before it goes, or OrderPosition and other users of the list would meet a dangling
        // pointer.
        auto& order = cols->OrderList();
        order.erase(std::remove(order.begin(), order.end(), this), order.end());
    }
    FTitle.reset();
    FFont.reset();
    FPickList.reset();
    FPickText.reset();
}

// Gives nullptr both for a column outside a collection and for one in a collection of another
// type. GetGrid passes that on, which is why the methods here test the grid before using it.
TVeskDBGridColumns* TVeskColumn::GetColumns() const { return dynamic_cast<TVeskDBGridColumns*>(GetCollection()); }

TVeskCustomDBGrid* TVeskColumn::GetGrid() const {
    TVeskDBGridColumns* cols = GetColumns();
    return cols ? cols->GetGrid() : nullptr;
}

bool TVeskColumn::LinkActive() const {
    TVeskCustomDBGrid* g = GetGrid();
    return g && g->GetDataLink() && g->GetDataLink()->GetActive();
}

String TVeskColumn::GetDisplayName() const {
    return FFieldName.empty() ? TCollectionItem::GetDisplayName() : FFieldName;
}

TVeskColumnTitle* TVeskColumn::CreateTitle() { return new TVeskColumnTitle(this); }

// --- field binding ---
TField* TVeskColumn::GetField() {
    TVeskCustomDBGrid* g = GetGrid();
    if (!FField && !FFieldName.empty() && g && g->GetDataLink()->GetDataSet()) {
        TDataSet* ds = g->GetDataLink()->GetDataSet();
        if (ds->GetActive() || !ds->GetDefaultFields()) SetField(ds->FindField(FFieldName));
    }
    return FField;
}

// Binds the column to a field and moves the grid's free notification from the old field to the new
// one. A customised column keeps its own settings through this; a default column starts again from
// the new field's defaults.
void TVeskColumn::SetField(TField* Value) {
    if (FField == Value) return;
    TVeskCustomDBGrid* g = GetGrid();
    // A layout started by the notifications below may free a default column; it runs at the end.
    TVeskCustomDBGrid* lock = FCustomized ? nullptr : g;
    TLayoutGuard layout(lock);
    if (FField && g) FField->RemoveFreeNotification(g);
    // A field already being destroyed counts as no field, so no pointer to it is kept.
    if (Value && Value->GetComponentState().Contains(csDestroying)) Value = nullptr;
    FField = Value;
    if (Value) {
        if (g) Value->FreeNotification(g);
        FFieldName = Value->GetFullName();
    }
    if (!FCustomized) {
        // A default column exists for its field, so losing the field also clears the name, and
        // GetField stops searching. A customised column keeps the name and can bind again later.
        if (!Value) FFieldName.clear();
        RestoreDefaults();
    }
    Changed(false);
}

// While the grid is loading, or without a dataset, only the name is stored and GetField resolves
// it later. When a field is found, SetField replaces the name with the field's full name.
void TVeskColumn::SetFieldName(const String& Value) {
    TField* field = nullptr;
    TVeskCustomDBGrid* g = GetGrid();
    TVeskCustomDBGrid* lock = FCustomized ? nullptr : g;
    TLayoutGuard layout(lock);
    if (g && g->GetDataLink()->GetDataSet() && !g->GetComponentState().Contains(csLoading) && !Value.empty())
        field = g->GetDataLink()->GetDataSet()->FindField(Value);
    // The name is set before SetField because SetField returns early when the field is unchanged,
    // for example when both are nullptr; the new name must be in place by then. The Changed call
    // below covers that early return too.
    FFieldName = Value;
    SetField(field);
    Changed(false);
}

// --- colour, font, alignment, read-only, input method ---
TColor TVeskColumn::GetColor() const { return FAssignedValues.Contains(cvColor) ? FColor : DefaultColor(); }

TColor TVeskColumn::DefaultColor() const {
    TVeskCustomDBGrid* g = GetGrid();
    return g ? g->GetColor() : clWindow;
}

void TVeskColumn::SetColor(TColor Value) {
    // Only an assigned colour is compared. Setting the very colour the column already shows by
    // default still marks it as assigned, so it no longer follows the grid; IsColorStored then
    // leaves it out of the stream while the two are equal.
    if (FAssignedValues.Contains(cvColor) && FColor == Value) return;
    FColor = Value;
    FAssignedValues.Include(cvColor);
    Changed(false);
}

bool TVeskColumn::IsColorStored() const { return FAssignedValues.Contains(cvColor) && FColor != DefaultColor(); }

// Without a grid the column's own font is its default, so callers have to expect their own object
// back; CopyDefaultFont tests for it to avoid copying a font onto itself.
TFont* TVeskColumn::DefaultFont() const {
    TVeskCustomDBGrid* g = GetGrid();
    return g ? g->GetFont() : FFont.get();
}

void TVeskColumn::CopyDefaultFont(bool Always) {
    TFont* def = DefaultFont();
    if (def == FFont.get()) return;
    // Comparing handles spares GetFont a copy on each read while the fonts still match.
    // RefreshDefaultFont passes Always to copy regardless.
    if (Always || FFont->GetHandle() != def->GetHandle()) SilentFontCopy(FFont.get(), def);
}

TFont* TVeskColumn::GetFont() {
    if (!FAssignedValues.Contains(cvFont)) CopyDefaultFont(false);
    return FFont.get();
}

void TVeskColumn::SetFont(TFont* Value) {
    FFont->Assign(Value);
    // Assign normally reaches FontChanged, which sets this flag as well; setting it here covers an
    // assignment that raises no change because the fonts are already equal.
    FAssignedValues.Include(cvFont);
}

bool TVeskColumn::IsFontStored() const { return FAssignedValues.Contains(cvFont); }

void TVeskColumn::RefreshDefaultFont() {
    if (!FAssignedValues.Contains(cvFont)) CopyDefaultFont(true);
}

// Runs for edits made directly on the object GetFont returns, not just for SetFont, so changing
// one property of that font makes the whole font an assigned value.
void TVeskColumn::FontChanged(TObject*) {
    FAssignedValues.Include(cvFont);
    GetTitle()->RefreshDefaultFont();
    Changed(false);
}

TAlignment TVeskColumn::DefaultAlignment() {
    TField* f = GetField();
    return f ? f->GetAlignment() : taLeftJustify;
}

TAlignment TVeskColumn::GetAlignment() {
    return FAssignedValues.Contains(cvAlignment) ? FAlignment : DefaultAlignment();
}

void TVeskColumn::SetAlignment(TAlignment Value) {
    // A default column stores no alignment of its own: the value goes to the field, where
    // DefaultAlignment reads it back. Without an active link and a field the call has no effect.
    if (!FCustomized) {
        if (LinkActive() && GetField()) GetField()->SetAlignment(Value);
        return;
    }
    if (FAssignedValues.Contains(cvAlignment) && FAlignment == Value) return;
    FAlignment = Value;
    FAssignedValues.Include(cvAlignment);
    Changed(false);
}

bool TVeskColumn::IsAlignmentStored() {
    return FAssignedValues.Contains(cvAlignment) && FAlignment != DefaultAlignment();
}

bool TVeskColumn::DefaultReadOnly() {
    TVeskCustomDBGrid* g = GetGrid();
    TField* f = GetField();
    return (g && g->GetReadOnly()) || (f && f->GetReadOnly());
}

bool TVeskColumn::GetReadOnly() { return FAssignedValues.Contains(cvReadOnly) ? FReadOnly : DefaultReadOnly(); }

void TVeskColumn::SetReadOnly(bool Value) {
    // Unlike SetAlignment, a default column with no active field does not drop the value but falls
    // through and stores it as assigned.
    if (!FCustomized && LinkActive() && GetField()) {
        GetField()->SetReadOnly(Value);
        return;
    }
    if (FAssignedValues.Contains(cvReadOnly) && FReadOnly == Value) return;
    FReadOnly = Value;
    FAssignedValues.Include(cvReadOnly);
    Changed(false);
}

bool TVeskColumn::IsReadOnlyStored() { return FAssignedValues.Contains(cvReadOnly) && FReadOnly != DefaultReadOnly(); }

TImeMode TVeskColumn::DefaultImeMode() const {
    // Without a grid the member is its own default, so SetImeMode given that same value leaves it
    // unassigned. The input method name works the same way.
    TVeskCustomDBGrid* g = GetGrid();
    return g ? g->GetImeMode() : FImeMode;
}

TImeMode TVeskColumn::GetImeMode() const { return FAssignedValues.Contains(cvImeMode) ? FImeMode : DefaultImeMode(); }

void TVeskColumn::SetImeMode(TImeMode Value) {
    // A value equal to the default is not marked as assigned unless one was assigned before, so
    // the column goes on following the grid. SetColor is stricter and marks every value it stores.
    if (FAssignedValues.Contains(cvImeMode) || Value != DefaultImeMode()) {
        FImeMode = Value;
        FAssignedValues.Include(cvImeMode);
    }
    Changed(false);
}

bool TVeskColumn::IsImeModeStored() const {
    return FAssignedValues.Contains(cvImeMode) && FImeMode != DefaultImeMode();
}

String TVeskColumn::DefaultImeName() const {
    TVeskCustomDBGrid* g = GetGrid();
    return g ? g->GetImeName() : FImeName;
}

String TVeskColumn::GetImeName() const { return FAssignedValues.Contains(cvImeName) ? FImeName : DefaultImeName(); }

void TVeskColumn::SetImeName(const String& Value) {
    if (FAssignedValues.Contains(cvImeName) || Value != DefaultImeName()) {
        FImeName = Value;
        FAssignedValues.Include(cvImeName);
    }
    Changed(false);
}

bool TVeskColumn::IsImeNameStored() const {
    return FAssignedValues.Contains(cvImeName) && FImeName != DefaultImeName();
}

// --- widths ---
int TVeskColumn::MeasureZero(int& Overhang, int& AveCharWidth) {
    TVeskCustomDBGrid* g = GetGrid();
    TCanvas* canvas = g->GetCanvas();
    TMeasureDC dc(canvas, !g->HandleAllocated());
    canvas->SetFont(GetFont());
    TTextMetric tm{};
    GetTextMetrics(canvas->GetHandle(), tm);
    Overhang = tm.tmOverhang;
    AveCharWidth = tm.tmAveCharWidth;
    return canvas->TextWidth("0") - Overhang;
}

int TVeskColumn::DefaultWidth() {
    TVeskCustomDBGrid* g = GetGrid();
    if (!g) return 64;
    TField* f = GetField();
    if (!f) return g->GetDefaultColWidth();
    TCanvas* canvas = g->GetCanvas();
    TMeasureDC dc(canvas, !g->HandleAllocated());
    canvas->SetFont(GetFont());
    TTextMetric tm{};
    GetTextMetrics(canvas->GetHandle(), tm);
    const int d = canvas->TextWidth("0") - tm.tmOverhang;
    // With a "0" 7 pixels wide, no overhang and a display width of 10, this gives 7 * 10 + 0 + 4 =
    // 74. SetWidth holds the inverse formula, so the two must change together.
    int w = d * f->GetDisplayWidth() + tm.tmOverhang + 4;
    const TVeskDBGridOptions opts = g->GetOptions();
    if (opts.Contains(dgTitles) && !opts.Contains(dgTitleWidthOff)) {
        canvas->SetFont(GetTitle()->GetFont());
        TStringList lines;
        // A caption may have several lines; the longest one counts. If it measures 90 pixels, the
        // 74 of the example above becomes 94.
        lines.SetText(GetTitle()->GetCaption());
        int widest = 0;
        for (int i = 0; i < lines.GetCount(); ++i) widest = std::max(widest, canvas->TextWidth(lines[i]));
        w = std::max(w, widest + 4);
    }
    return w;
}

// For a default column the width is first turned into the field's display width and then, outside
// a data link layout, also kept here as an assigned width. Negative values are never stored; they
// only reach the closing Changed.
void TVeskColumn::SetWidth(int Value) {
    TVeskCustomDBGrid* g = GetGrid();
    bool applies = FCustomized;
    if (!FCustomized) {
        if (!g) {
            applies = true;
        } else {
            TField* f = GetField();
            if (g->HandleAllocated() && f) {
                int overhang = 0, ave = 0;
                const int d = MeasureZero(overhang, ave);
                // Inverts DefaultWidth, rounding to the nearest character. With d = 7 and no
                // overhang, 77 pixels give (77 - 4 + 3) / 7 = 10 characters and 78 give 11. The
                // average width steps in when d is 0, which would otherwise divide by zero.
                if (d != 0) f->SetDisplayWidth((Value - overhang - 4 + d / 2) / d);
                else if (ave != 0) f->SetDisplayWidth((Value + ave / 2 - overhang - 3) / ave);
            }
            // During a data link layout, a default column without an assigned width stays
            // unassigned, so its width keeps coming from the field.
            applies = !g->GetInDataLinkLayout() || FAssignedValues.Contains(cvWidth);
        }
    }
    if (!applies) return;
    if (Value >= 0) {
        // A limit of -1 means no limit. For example, with a minimum of 50, a width of 30 becomes
        // 50.
        if (FWidthMin != -1 && FWidthMin > Value) Value = FWidthMin;
        else if (FWidthMax != -1 && FWidthMax < Value) Value = FWidthMax;
    }
    // A width read from a stream is stored even when it equals the present default, since that
    // default may differ once loading is complete.
    const bool reading = g && g->GetComponentState().Contains(csLoading) && g->GetComponentState().Contains(csReading);
    if ((FAssignedValues.Contains(cvWidth) || Value != DefaultWidth() || reading) && Value >= 0) {
        // Scales a width set from outside back to the unstretched base: 150 with a free base of
        // 400 and a free width of 600 gives 150 * 400 / 600 = 100. Widths set while stretching is
        // in progress must leave the base alone. This has to come before FWidth changes, as it
        // compares with the old width; the product is 64-bit and capped at INT_MAX.
        if (g && g->GetStretchActive() && !g->GetStretching() && Value != FWidth && g->GetStretchFreeBase() > 0 &&
            g->GetStretchFreeWidth() > 0)
            FBaseWidth = static_cast<int>(std::min<int64_t>(
                int64_t(Value) * g->GetStretchFreeBase() / g->GetStretchFreeWidth(), INT_MAX));
        FWidth = Value;
        FAssignedValues.Include(cvWidth);
        // Stretching comes before Synchronize, which reads GetTrueWidth and so passes on the width
        // that stretching left.
        if (g) g->StretchGrid();
        Synchronize();
    }
    Changed(false);
}

// Gives -1 for a column that is not showing. While the grid is being written a hidden column gives
// its real width, and under stretching the base width, so that the stream holds neither -1 nor a
// stretched value.
int TVeskColumn::GetWidth() {
    TVeskCustomDBGrid* g = GetGrid();
    const bool writing = g && g->GetComponentState().Contains(csWriting);
    if (!GetShowing() && !writing) return -1;
    if (!FAssignedValues.Contains(cvWidth)) return DefaultWidth();
    if (g && g->GetStretchActive() && writing) return FBaseWidth;
    return FWidth;
}

// The width regardless of visibility, for callers such as Synchronize and the limit setters that
// must not see the -1 of GetWidth.
int TVeskColumn::GetTrueWidth() { return FAssignedValues.Contains(cvWidth) ? FWidth : DefaultWidth(); }

int TVeskColumn::GetWidthBase() {
    TVeskCustomDBGrid* g = GetGrid();
    return g && g->GetStretchActive() ? FBaseWidth : GetTrueWidth();
}

// Under stretching only the base changes and StretchGrid works out the visible width from it;
// otherwise base and width are the same thing and SetWidth does the work.
void TVeskColumn::SetWidthBase(int Value) {
    TVeskCustomDBGrid* g = GetGrid();
    if (!g || !g->GetStretchActive()) {
        SetWidth(Value);
        return;
    }
    if (Value >= 0 && Value != FBaseWidth) {
        FBaseWidth = Value;
        g->StretchGrid();
    }
}

bool TVeskColumn::IsWidthStored() {
    TVeskCustomDBGrid* g = GetGrid();
    const int w = g && g->GetStretchActive() ? FBaseWidth : FWidth;
    // An assigned 64 is stored even when it equals the present default. It is also what
    // DefaultWidth returns without a grid.
    return FAssignedValues.Contains(cvWidth) && (w != DefaultWidth() || w == 64);
}

// -1 removes the limit, anything lower is ignored, and a minimum above the maximum is lowered to
// it: with a maximum of 100, asking for 150 sets 100. The new limit is stored before SetWidth so
// that its clamping already uses it.
void TVeskColumn::SetWidthMin(int Value) {
    if (Value < -1) return;
    if (FWidthMax != -1 && FWidthMax < Value) Value = FWidthMax;
    if (Value == FWidthMin) return;
    FWidthMin = Value;
    if (Value != -1 && GetTrueWidth() < Value) SetWidth(Value);
    Changed(false);
}

void TVeskColumn::SetWidthMax(int Value) {
    if (Value < -1) return;
    // The maximum gives way to the minimum: with a minimum of 50, asking for 30 sets 50. No test
    // for a minimum of -1 is needed, as a value that gets here is never below it.
    if (Value != -1 && Value < FWidthMin) Value = FWidthMin;
    if (Value == FWidthMax) return;
    FWidthMax = Value;
    if (Value != -1 && Value < GetTrueWidth()) SetWidth(Value);
    Changed(false);
}

// --- object fields ---
TVeskColumn* TVeskColumn::GetParentColumn() {
    TField* f = GetField();
    TVeskDBGridColumns* cols = GetColumns();
    if (!f || !f->GetParentField() || !cols) return nullptr;
    TField* parent = f->GetParentField();
    for (int i = GetIndex() - 1; i >= 0; --i)
        if (cols->GetColumn(i)->GetField() == parent) return cols->GetColumn(i);
    return nullptr;
}

int TVeskColumn::Depth() {
    TVeskColumn* p = GetParentColumn();
    return p ? p->Depth() + 1 : 0;
}

bool TVeskColumn::GetExpandable() {
    TField* f = GetField();
    return f && (f->GetDataType() == ftADT || f->GetDataType() == ftArray);
}

bool TVeskColumn::GetExpanded() { return FExpanded && GetExpandable(); }

bool TVeskColumn::GetVisible() {
    if (!FVisible) return false;
    TVeskColumn* p = GetParentColumn();
    return !p || p->GetVisible();
}

// An expanded column is replaced by its children. With CITY under an expanded ADDR, CITY shows and
// ADDR does not; collapsing ADDR swaps them. Every ancestor must be expanded for a nested column
// to show.
bool TVeskColumn::GetShowing() {
    if (GetExpanded() || !GetVisible()) return false;
    for (TVeskColumn* p = GetParentColumn(); p; p = p->GetParentColumn())
        if (!p->GetExpanded()) return false;
    return true;
}

// Gives the index of the last column in the expanded subtree. If column 2 is expanded over 3 and
// 4, and 4 is expanded over 5, the result is 5: column 5 is reached through 4, not directly. A
// collapsed column gives its own index.
int TVeskColumn::GetExpandIndex() {
    int result = GetIndex();
    if (!GetExpanded()) return result;
    TVeskDBGridColumns* cols = GetColumns();
    for (int i = GetIndex() + 1; i < cols->GetCount(); ++i) {
        TVeskColumn* c = cols->GetColumn(i);
        if (c->GetParentColumn() == this) result = std::max(result, c->GetExpandIndex());
    }
    return result;
}

// Sums what the column takes up on screen, with a grid line for each showing column: children of
// 50 and 70 with a line width of 1 give 51 + 71 = 122. Hidden columns add 0.
int TVeskColumn::GetExpandWidth() {
    if (!GetVisible()) return 0;
    TVeskCustomDBGrid* g = GetGrid();
    if (!GetExpanded()) return GetWidth() + (g ? g->GetColLineWidth() : 0);
    int sum = 0;
    TVeskDBGridColumns* cols = GetColumns();
    for (int i = GetIndex() + 1; i < cols->GetCount(); ++i) {
        TVeskColumn* c = cols->GetColumn(i);
        if (c->GetParentColumn() == this) sum += c->GetExpandWidth();
    }
    return sum;
}

void TVeskColumn::SetVisible(bool Value) {
    if (Value == FVisible) return;
    FVisible = Value;
    TVeskCustomDBGrid* g = GetGrid();
    if (g && g->GetStretchActive() && !g->GetStretching()) {
        // The grid counts as stretching while its partner is updated, so no base width is reworked
        // halfway; the single StretchGrid at the end then distributes the space after the layout
        // has changed.
        TStretchingGuard stretching(g);
        Synchronize();
    } else {
        Synchronize();
    }
    Changed(true);
    if (g) g->StretchGrid();
}

void TVeskColumn::SetExpanded(bool Value) {
    if (Value == FExpanded) return;
    TVeskCustomDBGrid* g = GetGrid();
    bool wasShowing = false;
    TVeskColumn* current = nullptr;
    if (g) {
        // Whether the selected column shows has to be noted before FExpanded changes, because the
        // selection moves below only if this very change hid it.
        const int sel = g->GetSelectedIndex();
        if (sel >= 0 && sel < g->GetColumns()->GetCount()) {
            current = g->GetColumns()->GetColumn(sel);
            wasShowing = current->GetShowing();
        }
    }
    FExpanded = Value;
    Synchronize();
    // The layout below drops default columns without a field (this one too, then); a column
    // that can expand has a field and stays.
    const bool expandable = GetExpandable();
    Changed(true);
    if (g) {
        // Expanding hides the column itself, and its children follow it, so the selection steps
        // forward; collapsing hides a child, whose parent stands in front, so it steps back.
        if (expandable && wasShowing && current && !current->GetShowing()) g->MoveCol(g->GetCol(), Value ? 1 : -1);
        g->StretchGrid();
        if (expandable) g->ColExpand(this);
    }
}

// Carries this column's state to the column with the same index in the managed grid. The guard
// ends the round trip: if the partner's setters synchronise back, this grid is already
// synchronising and returns at once.
void TVeskColumn::Synchronize() {
    TVeskCustomDBGrid* g = GetGrid();
    if (!g || !g->GetManageGrid() || g->GetSynchronizing()) return;
    TSynchronizingGuard synchronizing(g);
    TVeskDBGridColumns* other = g->GetManageGrid()->GetColumns();
    // The other grid may have fewer columns, and then there is no counterpart to update.
    if (GetIndex() >= other->GetCount()) return;
    TVeskColumn* c = other->GetColumn(GetIndex());
    if (GetExpandable() && c->GetExpandable()) c->SetExpanded(GetExpanded());
    c->SetVisible(GetVisible());
    // GetWidth would give -1 for a hidden column, and the partner would then ignore the width.
    c->SetWidth(GetTrueWidth());
}

// --- moving ---
void TVeskColumn::SetIndex(int Value) {
    const int cur = GetIndex();
    TVeskDBGridColumns* cols = GetColumns();
    if (Value < 0 || Value == cur || !cols) return;
    TVeskCustomDBGrid* g = GetGrid();
    if (FCustomized) {
        TLayoutGuard layout(g);
        // the run of children directly after this column
        int children = 0;
        while (cur + children + 1 < cols->GetCount() && cols->GetColumn(cur + children + 1)->GetParentColumn() == this)
            ++children;
        Value = std::min(Value, cols->GetCount() - 1);
        if (Value < cur) {
            // Each child moved to the front makes the next one slide into the same last position.
            // Moving P in A B P c1 c2 to 0 gives c2 A B P c1, then c1 c2 A B P, and finally P c1
            // c2 A B.
            for (int k = 0; k < children; ++k) cols->GetColumn(cur + children)->SetIndex(Value);
            TCollectionItem::SetIndex(Value);
        } else {
            // To the right the column goes first and its children follow from the place it left: P
            // c1 c2 A B moved to 4 becomes c1 c2 A B P, then c2 A B P c1, then A B P c1 c2.
            TCollectionItem::SetIndex(Value);
            for (int k = 0; k < children; ++k) cols->GetColumn(cur)->SetIndex(Value);
        }
        return;
    }
    if (g && LinkActive() && g->AcquireLayoutLock()) {
        // The lock is already taken by AcquireLayoutLock, so the guard adopts it and only releases
        // it at the end.
        TLayoutGuard layout(g, AdoptBracket);
        if (Value < cols->GetCount()) {
            // The field moves to the place of the target's field. Taking the target at this
            // column's own depth keeps a nested field among fields of its level when Value points
            // at a column of another depth.
            TVeskColumn* target = g->ColumnAtDepth(cols->GetColumn(Value), Depth());
            if (target && target->GetField() && GetField()) GetField()->SetIndex(target->GetField()->GetIndex());
        }
    }
    TCollectionItem::SetIndex(Value);
}

// --- lists and plain settings ---
TStrings* TVeskColumn::GetPickList() {
    if (!FPickList) FPickList = std::make_unique<TStringList>();
    return FPickList.get();
}

bool TVeskColumn::PickListsShowInText() const {
    return FPickOptions.Contains(poListItemsOnly) || FPickOptions.Contains(poSelectPickText) ||
           FPickOptions.Contains(poStoreItemIndex);
}

void TVeskColumn::SetPickList(TStrings* Value) {
    if (!Value) {
        FPickList.reset();
        return;
    }
    // The strings are copied, so the caller keeps its own list. A repaint is asked for only when
    // the pick options let the lists affect the cell text.
    GetPickList()->Assign(Value);
    if (PickListsShowInText()) Changed(false);
}

TStrings* TVeskColumn::GetPickText() {
    if (!FPickText) FPickText = std::make_unique<TStringList>();
    return FPickText.get();
}

void TVeskColumn::SetPickText(TStrings* Value) {
    if (!Value) {
        FPickText.reset();
        return;
    }
    GetPickText()->Assign(Value);
    if (PickListsShowInText()) Changed(false);
}

void TVeskColumn::SetPopupMenu(TPopupMenu* Value) {
    FPopupMenu = Value;
    // The grid, not the column, is told when the menu is freed; SetImages does the same for its
    // image list.
    if (Value && GetGrid()) Value->FreeNotification(GetGrid());
}

void TVeskColumn::SetImages(TImageList* Value) {
    if (FImages == Value) return;
    FImages = Value;
    if (Value && GetGrid()) {
        TVeskCustomDBGrid* g = GetGrid();
        Value->FreeNotification(g);
        // A list without a background colour chosen at design time draws best transparent.
        const TComponentState st = g->GetComponentState();
        if (st.Contains(csDesigning) && !st.Contains(csLoading) && !FTransparent && Value->GetBkColor() == clNone)
            FTransparent = true;
    }
    Changed(false);
}

void TVeskColumn::SetButtonStyle(TColumnButtonStyle Value) { SetNotify(FButtonStyle, Value); }
void TVeskColumn::SetEllipsis(bool Value) { SetNotify(FEllipsis, Value); }
void TVeskColumn::SetShowBlob(bool Value) { SetNotify(FShowBlob, Value); }
void TVeskColumn::SetWordWrap(bool Value) { SetNotify(FWordWrap, Value); }
void TVeskColumn::SetVAlignment(TVAlignment Value) { SetNotify(FVAlignment, Value); }
void TVeskColumn::SetQuickDraw(bool Value) { SetNotify(FQuickDraw, Value); }
void TVeskColumn::SetTransparent(bool Value) { SetNotify(FTransparent, Value); }
void TVeskColumn::SetWallpaper(bool Value) { SetNotify(FWallpaper, Value); }
void TVeskColumn::SetToolTips(bool Value) { SetNotify(FToolTips, Value); }
void TVeskColumn::SetToolTipsWidth(TToolTipsWidth Value) { SetNotify(FToolTipsWidth, Value); }
void TVeskColumn::SetTransparentColor(TColor Value) { SetNotify(FTransparentColor, Value); }
void TVeskColumn::SetPickOptions(TVeskPickOptions Value) { SetNotify(FPickOptions, Value); }
void TVeskColumn::SetSuppressRTL(bool Value) { SetNotify(FSuppressRTL, Value); }
// A column without an editor (no editing, check boxes, automatic numbers) cannot keep the
// grid's editor always shown.
void TVeskColumn::DropAlwaysShowEditor() {
    if (TVeskCustomDBGrid* g = GetGrid()) {
        const TVeskDBGridOptions opts = g->GetOptions();
        if (opts.Contains(dgAlwaysShowEditor)) g->SetOptions(opts - dgAlwaysShowEditor);
    }
}

void TVeskColumn::SetShowEdit(bool Value) {
    if (Value == FShowEdit) return;
    FShowEdit = Value;
    if (!Value) DropAlwaysShowEditor();
    Changed(false);
}

// Check boxes are drawn at their own size: no scaling, stretching or tiling.
void TVeskColumn::SetImageDraw(TImageDraw Value) {
    // Relies on the declaration order of TImageDraw: the modes that scale, stretch or tile have to
    // stand after idCenter.
    if (FCheckBox && Value > idCenter) Value = idCenter;
    SetNotify(FImageDraw, Value);
}
void TVeskColumn::SetImageOffsetX(int Value) { SetNotify(FImageOffsetX, Value); }
void TVeskColumn::SetImageOffsetY(int Value) { SetNotify(FImageOffsetY, Value); }

void TVeskColumn::SetCheckBox(bool Value) {
    if (Value == FCheckBox) return;
    FCheckBox = Value;
    if (Value) {
        // Sets the present mode once more to send it through the check box limit in SetImageDraw,
        // which works only because FCheckBox is already true.
        SetImageDraw(FImageDraw);
        DropAlwaysShowEditor();
    }
    Changed(false);
}

void TVeskColumn::SetAutoNumber(bool Value) {
    if (Value == FAutoNumber) return;
    FAutoNumber = Value;
    if (Value) DropAlwaysShowEditor();
    Changed(false);
}

String TVeskColumn::DefaultCheckBoxValues() { return String(STextTrue) + ";" + STextFalse; }

void TVeskColumn::SetCheckBoxValues(const String& Value) {
    const String v = Value.empty() ? DefaultCheckBoxValues() : Value;
    SetNotify(FCheckBoxValues, v);
}

void TVeskColumn::SetTitle(TVeskColumnTitle* Value) { GetTitle()->Assign(Value); }

// --- copying and defaults ---
void TVeskColumn::Assign(TPersistent* Source) {
    auto* src = dynamic_cast<TVeskColumn*>(Source);
    if (!src) {
        TCollectionItem::Assign(Source);
        return;
    }
    TCollection* coll = GetCollection();
    TCollectionUpdateGuard update(coll);
    RestoreDefaults();
    SetFieldName(src->GetFieldName());
    const TColumnValues sv = src->FAssignedValues;
    if (sv.Contains(cvColor)) SetColor(src->GetColor());
    if (sv.Contains(cvWidth)) {
        // A source column that is not showing reports -1, and then the width stays at its default.
        const int w = src->GetWidth();
        if (w >= 0) SetWidth(w);
    }
    if (sv.Contains(cvFont)) SetFont(src->GetFont());
    if (sv.Contains(cvImeMode)) SetImeMode(src->GetImeMode());
    if (sv.Contains(cvImeName)) SetImeName(src->GetImeName());
    if (sv.Contains(cvAlignment)) SetAlignment(src->GetAlignment());
    if (sv.Contains(cvReadOnly)) SetReadOnly(src->GetReadOnly());
    SetTitle(src->GetTitle());
    FDropDownRows = src->FDropDownRows;
    SetButtonStyle(src->FButtonStyle);
    SetPickList(src->GetPickList());
    SetPopupMenu(src->FPopupMenu);
    // From here plain members are written directly, which avoids the selection moves and partner
    // updates of SetVisible and SetExpanded. The width limits come after the width on purpose:
    // RestoreDefaults set them to -1, so the copied width was not clamped.
    FVisible = src->FVisible;
    FExpanded = src->FExpanded;
    FEllipsis = src->FEllipsis;
    FShowBlob = src->FShowBlob;
    FShowEdit = src->FShowEdit;
    FWordWrap = src->FWordWrap;
    FVAlignment = src->FVAlignment;
    FImageDraw = src->FImageDraw;
    FQuickDraw = src->FQuickDraw;
    FTransparent = src->FTransparent;
    FWallpaper = src->FWallpaper;
    FWidthMax = src->FWidthMax;
    FWidthMin = src->FWidthMin;
    FImageOffsetX = src->FImageOffsetX;
    FImageOffsetY = src->FImageOffsetY;
    FCheckBox = src->FCheckBox;
    FCheckBoxValues = src->FCheckBoxValues;
    FCheckBoxToggle = src->FCheckBoxToggle;
    FHint = src->FHint;
    FEditorHint = src->FEditorHint;
    FToolTips = src->FToolTips;
    FToolTipsWidth = src->FToolTipsWidth;
    // Goes through the setter, unlike its neighbours, so that this column's grid asks for the
    // image list's free notification.
    SetImages(src->FImages);
    FTransparentColor = src->FTransparentColor;
    SetPickText(src->GetPickText());
    FPickOptions = src->FPickOptions;
    FListOptions = src->FListOptions;
    FSuppressRTL = src->FSuppressRTL;
    FAutoNumber = src->FAutoNumber;
}

// Writes the members without notifying, as RestoreDefaults sends one Changed for them all. Visible
// and expanded are left as they are, so a column that binds to another field stays hidden if it
// was.
void TVeskColumn::ResetPlainSettings() {
    FEllipsis = FShowBlob = FShowEdit = FWordWrap = true;
    FVAlignment = tvCenter;
    FImageDraw = idCenter;
    FQuickDraw = true;
    FTransparent = FWallpaper = false;
    FWidthMax = FWidthMin = -1;
    FImageOffsetX = FImageOffsetY = 0;
    FCheckBox = false;
    FCheckBoxValues = DefaultCheckBoxValues();
    FCheckBoxToggle = ctOnCellClick;
    FHint.clear();
    FEditorHint.clear();
    FToolTips = true;
    FToolTipsWidth = ttAutoWidth;
    FTransparentColor = clNone;
    FPickText.reset();
    FPickOptions = DefaultPickOptions;
    FListOptions = DefaultListOptions;
    FSuppressRTL = false;
    FAutoNumber = false;
}

void TVeskColumn::RestoreDefaults() {
    // Read before the flags are cleared: losing an assigned font asks for a full layout, anything
    // else just for this column.
    const bool fontAssigned = FAssignedValues.Contains(cvFont);
    GetTitle()->RestoreDefaults();
    // The flags must be empty before RefreshDefaultFont, which leaves an assigned font untouched.
    // The old FWidth may stay, because without cvWidth nothing shows it.
    FAssignedValues = {};
    RefreshDefaultFont();
    FPickList.reset();
    FButtonStyle = cbsAuto;
    ResetPlainSettings();
    Changed(fontAssigned);
}

// --- TVeskDBGridColumns ---------------------------------------------------------------------
TVeskDBGridColumns::TVeskDBGridColumns(TVeskCustomDBGrid* Grid, const TClassInfo* ColumnClass)
    : TCollection(ColumnClass), FGrid(Grid) {
    SetPropName("Columns");
}

TVeskDBGridColumns::~TVeskDBGridColumns() {
    // Columns leave the order list one by one as they go; nothing to raise from here.
    FOrderList.clear();
}

TPersistent* TVeskDBGridColumns::GetOwner() const { return FGrid; }

void TVeskDBGridColumns::Added(TCollectionItem* Item) {
    TCollection::Added(Item);
    // The cast requires every item of this collection to be a TVeskColumn or a descendant.
    static_cast<TVeskColumn*>(Item)->CompleteCreation();
}

TVeskColumn* TVeskDBGridColumns::InternalAdd() {
    TVeskColumn* c = Add();
    // Marks the column as a default one, which makes it write alignment and read-only through to
    // its field and reset when the field changes.
    c->FCustomized = false;
    return c;
}

TDBGridColumnsState TVeskDBGridColumns::GetState() const {
    // The first column speaks for the whole collection, and an empty collection counts as default,
    // so customised and default columns are not meant to be mixed.
    return GetCount() > 0 && GetColumn(0)->GetCustomized() ? csCustomized : csDefault;
}

void TVeskDBGridColumns::SetState(TDBGridColumnsState Value) {
    if (Value == GetState()) return;
    if (Value == csCustomized) RebuildColumns();
    else Clear();
}

// Replaces all columns with one customised column per field of the dataset, or just clears them
// without a dataset. The layout guard holds the grid's layout until the new set is complete.
void TVeskDBGridColumns::RebuildColumns() {
    TDataSet* ds = FGrid && FGrid->GetDataSource() ? FGrid->GetDataSource()->GetDataSet() : nullptr;
    if (!ds) {
        Clear();
        return;
    }
    TLayoutGuard layout(FGrid);
    Clear();
    // Goes depth first, so children directly follow their parent, as GetParentColumn and SetIndex
    // need: ID, ADDR with CITY and ZIP, NAME becomes ID, ADDR, CITY, ZIP, NAME. A std::function is
    // used because the lambda calls itself.
    std::function<void(TFields*)> addFields = [&](TFields* fields) {
        for (int i = 0; i < fields->GetCount(); ++i) {
            TField* f = fields->GetField(i);
            Add()->SetFieldName(f->GetFullName());
            if (f->GetDataType() == ftADT || f->GetDataType() == ftArray)
                if (auto* obj = dynamic_cast<TObjectField*>(f)) addFields(obj->GetFields());
        }
    };
    addFields(ds->GetFields());
}

void TVeskDBGridColumns::RestoreDefaults() {
    TCollectionUpdateGuard update(this);
    for (int i = 0; i < GetCount(); ++i) GetColumn(i)->RestoreDefaults();
}

void TVeskDBGridColumns::Update(TCollectionItem* Item) {
    if (!FGrid || FGrid->GetComponentState().Contains(csLoading)) return;
    if (!Item) {
        FGrid->LayoutChanged();
        return;
    }
    auto* c = static_cast<TVeskColumn*>(Item);
    // Grid columns are numbered apart from the collection, so the index is converted and checked
    // against the grid's column count, which may not have caught up yet. A column that is not
    // showing passes its -1 on as the grid width.
    const int raw = FGrid->DataToRawColumn(c->GetIndex());
    if (raw < FGrid->GetColCount()) {
        FGrid->InvalidateCol(raw);
        FGrid->SetColWidths(raw, c->GetWidth());
    }
}

// Gives the zero-based place of a column in the sort order, or -1 when it takes no part in it.
int TVeskDBGridColumns::OrderPosition(const TVeskColumn* Column) const {
    auto it = std::find(FOrderList.begin(), FOrderList.end(), Column);
    return it == FOrderList.end() ? -1 : static_cast<int>(it - FOrderList.begin());
}

}  // namespace vesk
