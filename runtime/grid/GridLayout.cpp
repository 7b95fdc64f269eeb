// The field map and the layout pass.
//
// Activation: TVeskGridDataLink::ActiveChanged (VeskGridDataLink.cpp) → LinkActive → LayoutChanged → (tail: docked
//             grids, UpdateSequence, UpdateScrollBar, SetStretchActive, SetupOrderFields,
//             master grid, editor).
// Layout:     InternalLayout → RemovePendingMessage → DropPassThroughColumns → DefineFieldMap →
//             RebindColumns → ShowingColumns → ColCount → FixedCols → TitleOffset →
//             UpdateRowCount → ComputeRowHeights → UpdateRowCount, UpdateScrollBar →
//             SetColumnAttributes → UpdateActive → Invalidate.
// Records:    DataChanged, RecordChanged, EditingChanged, UpdateActive, UpdateData.

#include <algorithm>

#include "platform/rtl/ResStrings.h"
#include "platform/rtl/SysLocale.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "runtime/grid/VeskBookmarkList.h"
#include "runtime/grid/VeskCustomDBGridPrivate.h"
#include "runtime/render/MeasureDC.h"
#include "runtime/render/VeskGridStyle.h"

namespace vesk {

// --- activation -----------------------------------------------------------------------------
void TVeskCustomDBGrid::LinkActive(bool Value) {
    // The editor goes first on deactivation, while the columns and fields it shows still stand;
    // the layout below may free them.
    if (!Value) HideEditor();
    FState->Owned.FBookmarks->LinkActive(Value);
    SetSelectionAnchorValue(String());
    // The tail is a scope exit, so it runs after LayoutChanged and also when LayoutChanged raises.
    // Its steps need the columns, row count and widths of the new layout, which is why they must
    // not move above the call.
    ScopeExit tail([this, Value] {
        // Counts down because Free takes the docked grid out of this component list, which would
        // shift the later indexes under an upward loop.
        for (int i = GetComponentCount() - 1; i >= 0; --i) {
            auto* g = dynamic_cast<TVeskCustomDBGrid*>(GetComponent(i));
            if (g && g->GetDragKind() == dkDock) g->Free();
        }
        UpdateSequence();
        UpdateScrollBar();
        SetStretchActive();
        // While the dataset is closed, SetOrderFields can just store the text for default columns.
        // Now that the columns exist, the text becomes markers: "NAME, CITY DESC" marks two of
        // them. SetupOrderFields holds the order count above zero, so OnOrderChanged is not raised
        // for this.
        if (Value && GetColumns()->GetState() == csDefault) SetupOrderFields(FState->Order.FOrderFieldsText);
        // The columns may be new objects with their own widths and visibility, so the master
        // pushes its settings around the ring again.
        if (Value && FState->Master.FMasterGrid) FState->Master.FMasterGrid->Synchronize();
        if (Value && FState->Frame.FOptions.Contains(dgAlwaysShowEditor)) ShowEditor();
    });
    LayoutChanged();
}

// --- field map ------------------------------------------------------------------------------
void TVeskCustomDBGrid::DefineFieldMap() {
    // The map has two sources. Customized columns dictate it, in column order and by field name.
    // Otherwise the dataset's visible fields dictate it, and RebindColumns then builds the columns
    // to match. Mappings are added, not replaced, so InternalLayout clears the map first.
    if (GetColumns()->GetState() == csCustomized) {
        GetDataLink()->SetCustomMap(true);
        for (int i = 0; i < GetColumns()->GetCount(); ++i)
            GetDataLink()->AddMapping(GetColumns()->GetColumn(i)->GetFieldName());
        return;
    }
    GetDataLink()->SetCustomMap(false);
    TFields* list = GetDataLink()->GetDataSet()->GetFieldList();
    for (int i = 0; i < list->GetCount(); ++i) {
        TField* f = list->GetField(i);
        if (f->GetVisible()) GetDataLink()->AddMapping(f->GetFullName());
    }
}

int TVeskCustomDBGrid::GetFieldCount() const { return GetDataLink()->GetFieldCount(); }
TField* TVeskCustomDBGrid::GetFields(int Index) const { return GetDataLink()->GetFields(Index); }
bool TVeskCustomDBGrid::ValidFieldIndex(int Index) const { return GetDataLink()->GetMappedIndex(Index) >= 0; }

TField* TVeskCustomDBGrid::GetColField(int DataCol) const {
    // DataCol is an index into Columns, without the indicator column. The result is null for an
    // index out of range, for a closed link and for a column that has no field, so callers must
    // test it.
    if (DataCol >= 0 && LinkIsActive() && DataCol < GetColumns()->GetCount())
        return GetColumns()->GetColumn(DataCol)->GetField();
    return nullptr;
}

bool TVeskCustomDBGrid::FieldInMap(TField* AField) const {
    // Compares field objects, not names. RebindColumns uses this to tell which columns still have
    // a place in the map.
    for (int i = 0; i < GetDataLink()->GetFieldCount(); ++i)
        if (GetDataLink()->GetFields(i) == AField) return true;
    return false;
}

// --- the layout pass ------------------------------------------------------------------------
void TVeskCustomDBGrid::DropPassThroughColumns() {
    // Looks for a customized column that stands after a default one. If there is one, all default
    // columns go: of A (default), B (default), C (customized) just C stays. With C in front of A
    // and B nothing is freed.
    bool defaultSeen = false;
    for (int i = 0; i < GetColumns()->GetCount(); ++i) {
        TVeskColumn* c = GetColumns()->GetColumn(i);
        if (!c->GetCustomized()) {
            defaultSeen = true;
        } else if (defaultSeen) {
            // Free shortens the collection, so this loop runs downward, and the outer loop is left
            // at once because its index no longer fits.
            for (int j = GetColumns()->GetCount() - 1; j >= 0; --j)
                if (!GetColumns()->GetColumn(j)->GetCustomized()) GetColumns()->GetColumn(j)->Free();
            return;
        }
    }
}

void TVeskCustomDBGrid::RebindColumns() {
    // Customized columns keep their number and order. Clearing their field keeps them from holding
    // on to a field of an earlier map.
    if (GetColumns()->GetState() == csCustomized) {
        for (int i = 0; i < GetColumns()->GetCount(); ++i) GetColumns()->GetColumn(i)->SetField(nullptr);
        return;
    }
    // Default fields live only as long as the dataset is open, so after closing, the columns'
    // field pointers must not be looked at; the whole collection is emptied instead.
    if (!GetDataLink()->GetActive() && GetDataLink()->GetDefaultFields()) {
        GetColumns()->Clear();
    } else {
        for (int i = GetColumns()->GetCount() - 1; i >= 0; --i) {
            TVeskColumn* c = GetColumns()->GetColumn(i);
            // A column without a field is a leftover placeholder and goes too. It is tested first
            // because the map itself can hold null entries. A column whose field is still mapped
            // stays the same object, so what was set on it survives the pass.
            if (!c->GetField() || !FieldInMap(c->GetField())) c->Free();
        }
    }
    int n = GetDataLink()->GetFieldCount();
    // With nothing mapped and no column left, the loop still runs once, so the grid ends up with
    // at least one column.
    if (n == 0 && GetColumns()->GetCount() == 0) n = 1;
    for (int j = 0; j < n; ++j) {
        TField* f = GetDataLink()->GetFields(j);
        TVeskColumn* column = nullptr;
        if (f) {
            // Columns before j are already in place, so the search starts at j. For the map A, B,
            // C and the columns A, C: A stays, B is not found, is appended as A, C, B and moved to
            // index 1, and C is then found at index 2.
            for (int k = j; k < GetColumns()->GetCount(); ++k)
                if (GetColumns()->GetColumn(k)->GetField() == f) {
                    column = GetColumns()->GetColumn(k);
                    break;
                }
            if (!column) {
                column = GetColumns()->InternalAdd();
                column->SetField(f);
            }
        } else {
            column = GetColumns()->InternalAdd();
        }
        column->SetIndex(j);
    }
}

int TVeskCustomDBGrid::TextHeightOf(TFont* AFont) {
    TCanvas* canvas = GetCanvas();
    // AFont stays set on the canvas after the call, so code that draws later must choose its own
    // font.
    canvas->SetFont(AFont);
    return canvas->TextHeight("Wg");
}

void TVeskCustomDBGrid::ComputeRowHeights() {
    // Must be made before the first TextHeightOf and live until the last one, because without a
    // window handle the canvas has nothing of its own to measure on.
    TMeasureDC dc(GetCanvas(), !HandleAllocated());
    const int lineWidth = FState->Frame.FOptions.Contains(dgRowLines) ? GetGridLineWidth() : 0;
    FState->Layout.FTextLineHeight = TextHeightOf(GetFont());
    // For example, text 13 high, three lines, a row space of 3 and a grid line of 1 give 13 * 3 +
    // 3 + 1 = 43. RowHeightsChanged turns a dragged height back into a line count, so the two
    // calculations must be changed together.
    SetDefaultRowHeight(FState->Layout.FTextLineHeight * FState->Rows.FLinesCount + GetGridStyle()->GetDataRowSpace() +
                        lineWidth);
    FState->Layout.FHeaderRowHeight = 0;
    FState->Layout.FMaxHeaderRows = 0;
    if (FState->Frame.FOptions.Contains(dgTitles)) {
        if (FState->Frame.FOptions.Contains(dgTitleHeaders)) {
            FState->Layout.FHeaderRowHeight =
                TextHeightOf(FState->Owned.FHeaderFont.get()) * FState->Look.FHeaderLinesCount +
                GetGridStyle()->GetHeaderRowSpace() + lineWidth;
            for (int i = 0; i < GetColumns()->GetCount(); ++i)
                FState->Layout.FMaxHeaderRows = std::max(FState->Layout.FMaxHeaderRows,
                                                         GetColumns()->GetColumn(i)->GetTitle()->GetHeaderRowCount());
        }
        // One slot for each column depth, plus a spare one. FTitleOffset must already be set for
        // this layout.
        std::vector<int> heights(static_cast<size_t>(FState->Layout.FTitleOffset) + 1, 0);
        for (int i = 0; i < GetColumns()->GetCount(); ++i) {
            TVeskColumn* c = GetColumns()->GetColumn(i);
            const int d = c->Depth();
            // FTitleOffset was taken from the showing columns, so a hidden column can be deeper
            // than the array reaches. A depth equal to FTitleOffset lands in the spare slot, which
            // is not copied to a row.
            if (d > FState->Layout.FTitleOffset) continue;
            int h = TextHeightOf(c->GetTitle()->GetFont()) * FState->Look.FTitleLinesCount +
                    GetGridStyle()->GetTitleRowSpace();
            if (c->GetExpandable() && h < GetSystemMetrics(SM_CYHSCROLL)) h = GetSystemMetrics(SM_CYHSCROLL);
            // Header rows are drawn inside the title row, so their room is added to it. A title of
            // 17 under two header rows of 15 needs 17 + 2 * 15 = 47. Top-level columns reserve the
            // largest header count even if they have fewer headers, which keeps their titles
            // level.
            if (d == 0 || c->GetTitle()->GetHeaderRowCount() > 0)
                h += FState->Layout.FMaxHeaderRows * FState->Layout.FHeaderRowHeight;
            heights[static_cast<size_t>(d)] = std::max(heights[static_cast<size_t>(d)], h);
        }
        // Without a top-level column to measure, the title row takes its height from the grid's
        // title font instead of collapsing to zero.
        if (heights[0] == 0)
            heights[0] = TextHeightOf(FState->Owned.FTitleFont.get()) + GetGridStyle()->GetTitleRowSpace();
        for (int i = 0; i < FState->Layout.FTitleOffset; ++i) SetRowHeights(i, heights[static_cast<size_t>(i)]);
    }
    // RowHeightsChanged raises OnRowResize only while this is set and clears it when it does, so
    // one computed layout leads to at most one report.
    FState->Layout.FRowHeightsFromLayout = true;
}

void TVeskCustomDBGrid::InternalLayout() {
    const TComponentState state = GetComponentState();
    // While loading, the columns are incomplete, and while destroying, they may be partly gone; in
    // both cases the old layout stands.
    if (state.Contains(csLoading) || state.Contains(csDestroying)) return;
    // This pass does the work of a layout message still in the queue. It is removed at the start,
    // so a request posted during the pass is kept.
    if (HandleAllocated()) RemovePendingMessage(GetHandle(), CM_GRIDDEFERLAYOUT);
    // Comes before the mapping, since DefineFieldMap takes the field names from the customized
    // columns that are left.
    DropPassThroughColumns();
    FState->Layout.FIndicatorOffset = FState->Frame.FOptions.Contains(dgIndicator) ? 1 : 0;
    GetDataLink()->ClearMapping();
    if (GetDataLink()->GetActive()) DefineFieldMap();
    SetDoubleBuffered(true);
    RebindColumns();
    // The list holds plain pointers and RebindColumns may have freed some of the columns, so it is
    // rebuilt straight after it.
    FState->Owned.FShowingColumns.clear();
    for (int i = 0; i < GetColumns()->GetCount(); ++i)
        if (GetColumns()->GetColumn(i)->GetShowing())
            FState->Owned.FShowingColumns.push_back(GetColumns()->GetColumn(i));
    // Hidden columns are counted as well, so a raw column is the data index plus FIndicatorOffset
    // whatever is showing.
    TCustomGrid::SetColCount(GetColumns()->GetCount() + FState->Layout.FIndicatorOffset);
    if (GetDataLink()->GetActive() || GetColumns()->GetState() == csCustomized) {
        // Leaves at least one column to scroll. With no columns this gives -1, which the lower
        // bound further down turns into 0.
        FState->Layout.FFixedCols = std::min(FState->Layout.FFixedCols, GetColumns()->GetCount() - 1);
        if (FState->Layout.FFixedCols > 0) {
            // The fixed edge must not cut through an expanded column. Take A, P, P1, P2, B with P
            // the parent of P1 and P2, and two fixed columns: the last fixed one is P, and if its
            // expand index is 3, four columns become fixed. Without B that would be every column,
            // so the edge goes back to P's own index and just A is fixed.
            TVeskColumn* top = ColumnAtDepth(GetColumns()->GetColumn(FState->Layout.FFixedCols - 1), 0);
            FState->Layout.FFixedCols = top->GetExpandIndex() + 1;
            if (FState->Layout.FFixedCols == GetColumns()->GetCount())
                FState->Layout.FFixedCols =
                    ColumnAtDepth(GetColumns()->GetColumn(FState->Layout.FFixedCols - 1), 0)->GetIndex();
        }
        FState->Layout.FFixedCols = std::max(FState->Layout.FFixedCols, 0);
        TCustomGrid::SetFixedCols(FState->Layout.FIndicatorOffset + FState->Layout.FFixedCols);
    } else {
        // FFixedCols keeps its value here, so the wanted number of fixed columns comes back when
        // the dataset opens.
        TCustomGrid::SetFixedCols(FState->Layout.FIndicatorOffset);
    }
    if (!FState->Frame.FOptions.Contains(dgTitles)) {
        FState->Layout.FTitleOffset = 0;
    } else {
        // One title row for each nesting level in object view: a showing column at depth 2 makes
        // three rows. This has to be known before UpdateRowCount, which uses it as the fixed row
        // count, and before ComputeRowHeights.
        FState->Layout.FTitleOffset = 1;
        TDataSet* ds = GetDataLink()->GetDataSet();
        if (ds && ds->GetObjectView())
            for (TVeskColumn* c : FState->Owned.FShowingColumns)
                FState->Layout.FTitleOffset = std::max(FState->Layout.FTitleOffset, c->Depth() + 1);
    }
    // Called on both sides of ComputeRowHeights. The first call creates the title rows whose
    // heights are about to be set; the second counts again how many records fit, because the
    // heights have changed.
    UpdateRowCount();
    ComputeRowHeights();
    UpdateRowCount();
    UpdateScrollBar();
    SetColumnAttributes();
    UpdateActive();
    Invalidate();
}

void TVeskCustomDBGrid::SetColumnAttributes() {
    const bool active = GetDataLink()->GetActive();
    for (int i = 0; i < GetColumns()->GetCount(); ++i) {
        TVeskColumn* c = GetColumns()->GetColumn(i);
        TField* f = c->GetField();
        // Tab stops at a column only if the user could edit it: showing, writable, bound to a
        // field of an open dataset and not calculated.
        bool stop = c->GetShowing() && !c->GetReadOnly() && active && f && f->GetFieldKind() != fkCalculated;
        if (stop) {
            bool readOnly = f->GetReadOnly();
            // Editing a lookup field means changing its key field, so the key decides. A key that
            // is not found counts as read-only.
            if (!readOnly && f->GetFieldKind() == fkLookup) {
                TField* key = f->GetDataSet() ? f->GetDataSet()->FindField(f->GetKeyFields()) : nullptr;
                readOnly = !(key && !key->GetReadOnly());
            }
            stop = !readOnly;
        }
        SetTabStops(i + FState->Layout.FIndicatorOffset, stop);
        SetColWidths(i + FState->Layout.FIndicatorOffset, c->GetWidth());
    }
    if (FState->Frame.FOptions.Contains(dgIndicator)) SetColWidths(0, FState->Look.FIndicatorWidth);
}

// --- records --------------------------------------------------------------------------------
void TVeskCustomDBGrid::DataChanged() {
    // The bookmark list is told even without a window; everything after it works on window state.
    FState->Owned.FBookmarks->DataSetChanged(GetDataLink()->GetDataSet(), true);
    if (!HandleAllocated()) return;
    if (WheelShiftedRows()) {
        // The records moved under a current row that stays where it is, and as many are buffered
        // as before: the row count holds, the pixels move. The current row is invalidated before
        // the move (its old highlight travels to the row it lands on) and after it.
        UpdateScrollBar();
        UpdateActive();
        InvalidateEditor();
        const TRect current = BoxRect(0, GetRow(), GetColCount() - 1, GetRow());
        InvalidateRect(GetHandle(), &current, false);
        MoveRowPixels(FState->Rows.FWheelMoved);
        InvalidateRect(GetHandle(), &current, false);
        return;
    }
    // The rows have to exist before UpdateActive can move to one. UpdateActive is called here as
    // well because UpdateRowCount can return early or find no records.
    UpdateRowCount();
    UpdateScrollBar();
    UpdateActive();
    InvalidateEditor();
    ValidateRect(GetHandle(), nullptr);
    Invalidate();
}

void TVeskCustomDBGrid::RecordChanged(TField* Field) {
    if (!HandleAllocated()) return;
    if (Field) {
        // No break at the first match, as several columns may show the same field. A null Field
        // stands for the whole record.
        for (int i = 0; i < GetColumns()->GetCount(); ++i)
            if (GetColumns()->GetColumn(i)->GetField() == Field) InvalidateCol(DataToRawColumn(i));
    } else {
        Invalidate();
    }
    TField* sel = GetSelectedField();
    if (sel && (!Field || sel == Field)) {
        const String text = ColGetText(GetColumns()->GetColumn(GetSelectedIndex()), sel->GetText(), tkEdit);
        // An editor that already shows the field's text is left alone, so typing is not disturbed
        // by the change it caused itself. On a Korean system a differing text resets the editor
        // only after Escape.
        if (text != FState->Input.FEditText && (SysLocale.PriLangID != LANG_KOREAN || FState->Input.FEscapePressed)) {
            InvalidateEditor();
            if (GetInplaceEditor()) GetInplaceEditor()->Deselect();
        }
    }
}

void TVeskCustomDBGrid::EditingChanged() {
    FState->Owned.FBookmarks->DataSetChanged(GetDataLink()->GetDataSet(), false);
    if (FState->Frame.FOptions.Contains(dgIndicator)) InvalidateCell(0, FState->Rows.FActiveIndicatorRow);
}

void TVeskCustomDBGrid::UpdateActive() {
    if (!GetDataLink()->GetActive() || !HandleAllocated() || GetComponentState().Contains(csLoading)) return;
    // Grid rows mirror the link's buffer, with the title rows above: active record 4 under one
    // title row is row 5.
    const int r = GetDataLink()->GetActiveRecord() + FState->Layout.FTitleOffset;
    if (r != GetRow()) {
        if (!FState->Frame.FOptions.Contains(dgAlwaysShowEditor)) HideEditor();
        MoveColRow(GetCol(), r, false, false);
        InvalidateEditor();
    }
    // The row can stay the same while another record moves into it, so the editor's text is
    // compared even if no move was needed.
    TField* sel = GetSelectedField();
    if (sel &&
        ColGetText(GetColumns()->GetColumn(GetSelectedIndex()), sel->GetText(), tkEdit) != FState->Input.FEditText)
        InvalidateEditor();
}

void TVeskCustomDBGrid::UpdateData() {
    TField* sel = GetSelectedField();
    // Takes the text from FEditText, not from the editor control, and passes it through
    // ColSetText, the way back from ColGetText.
    if (sel) sel->SetText(ColSetText(GetColumns()->GetColumn(GetSelectedIndex()), FState->Input.FEditText));
}

// --- columns by name and by field -----------------------------------------------------------
TField* TVeskCustomDBGrid::GetSelectedField() const {
    const int i = GetSelectedIndex();
    // The current cell can lie outside the data columns, and there may be no columns at all; both
    // give null.
    if (i < 0 || i >= GetColumns()->GetCount()) return nullptr;
    return GetColumns()->GetColumn(i)->GetField();
}

void TVeskCustomDBGrid::SetSelectedField(TField* Value) {
    if (!Value) return;
    // MoveCol runs for each column that shows the field, not just for the first. Null is ignored,
    // and so is a field without a column.
    for (int i = 0; i < GetColumns()->GetCount(); ++i)
        if (GetColumns()->GetColumn(i)->GetField() == Value) MoveCol(DataToRawColumn(i), 0);
}

int TVeskCustomDBGrid::GetSelectedIndex() const { return RawToDataColumn(GetCol()); }

void TVeskCustomDBGrid::SetSelectedIndex(int Value) { MoveCol(DataToRawColumn(Value), 0); }

TVeskColumn* TVeskCustomDBGrid::FindColumn(const String& FieldName) const {
    // The comparison ignores case, and the first match in column order wins. A missing name gives
    // null here, while ColumnByName raises an error for it.
    for (int i = 0; i < GetColumns()->GetCount(); ++i)
        if (AnsiCompareText(GetColumns()->GetColumn(i)->GetFieldName(), FieldName) == 0)
            return GetColumns()->GetColumn(i);
    return nullptr;
}

TVeskColumn* TVeskCustomDBGrid::ColumnByName(const String& FieldName) const {
    TVeskColumn* c = FindColumn(FieldName);
    if (!c) ThrowGridError(Format(SFieldNotFound, FieldName));
    return c;
}

// Climbs the parents until the depth is no greater than ADepth: from depth 2 to 0 takes two steps.
// A column that is already shallow enough comes back unchanged, and null stays null.
TVeskColumn* TVeskCustomDBGrid::ColumnAtDepth(TVeskColumn* Column, int ADepth) const {
    while (Column && ADepth < Column->Depth()) Column = Column->GetParentColumn();
    return Column;
}

// Numbers and dates keep their alignment when the grid reads right to left.
bool OkToChangeFieldAlignment(TField* AField, TAlignment Alignment) {
    (void)Alignment;
    if (!AField) return true;
    switch (AField->GetDataType()) {
        case ftSmallint: case ftInteger: case ftWord: case ftLargeint: case ftAutoInc: case ftFloat:
        case ftCurrency: case ftDate: case ftTime: case ftDateTime: return false;
        default: return true;
    }
}

bool TVeskCustomDBGrid::UseRightToLeftAlignmentForField(TField* AField, TAlignment Alignment) const {
    return IsRightToLeft() && OkToChangeFieldAlignment(AField, Alignment);
}

}  // namespace vesk
