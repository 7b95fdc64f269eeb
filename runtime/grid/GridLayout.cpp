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
#include "runtime/grid/VeskCustomDBGrid.h"
#include "runtime/render/MeasureDC.h"
#include "runtime/render/VeskGridStyle.h"

namespace vesk {

// --- activation -----------------------------------------------------------------------------
void TVeskCustomDBGrid::LinkActive(bool Value) {
    if (!Value) HideEditor();
    FBookmarks->LinkActive(Value);
    SetSelectionAnchorValue(String());
    ScopeExit tail([this, Value] {
        for (int i = GetComponentCount() - 1; i >= 0; --i) {
            auto* g = dynamic_cast<TVeskCustomDBGrid*>(GetComponent(i));
            if (g && g->GetDragKind() == dkDock) g->Free();
        }
        UpdateSequence();
        UpdateScrollBar();
        SetStretchActive();
        if (Value && FColumns->GetState() == csDefault) SetupOrderFields(FOrderFieldsText);
        if (Value && FMasterGrid) FMasterGrid->Synchronize();
        if (Value && FOptions.Contains(dgAlwaysShowEditor)) ShowEditor();
    });
    LayoutChanged();
}

// --- field map ------------------------------------------------------------------------------
void TVeskCustomDBGrid::DefineFieldMap() {
    if (FColumns->GetState() == csCustomized) {
        FDataLink->SetCustomMap(true);
        for (int i = 0; i < FColumns->GetCount(); ++i) FDataLink->AddMapping(FColumns->GetColumn(i)->GetFieldName());
        return;
    }
    FDataLink->SetCustomMap(false);
    TFields* list = FDataLink->GetDataSet()->GetFieldList();
    for (int i = 0; i < list->GetCount(); ++i) {
        TField* f = list->GetField(i);
        if (f->GetVisible()) FDataLink->AddMapping(f->GetFullName());
    }
}

int TVeskCustomDBGrid::GetFieldCount() const { return FDataLink->GetFieldCount(); }
TField* TVeskCustomDBGrid::GetFields(int Index) const { return FDataLink->GetFields(Index); }
bool TVeskCustomDBGrid::ValidFieldIndex(int Index) const { return FDataLink->GetMappedIndex(Index) >= 0; }

TField* TVeskCustomDBGrid::GetColField(int DataCol) const {
    if (DataCol >= 0 && LinkIsActive() && DataCol < FColumns->GetCount()) return FColumns->GetColumn(DataCol)->GetField();
    return nullptr;
}

bool TVeskCustomDBGrid::FieldInMap(TField* AField) const {
    for (int i = 0; i < FDataLink->GetFieldCount(); ++i)
        if (FDataLink->GetFields(i) == AField) return true;
    return false;
}

// --- the layout pass ------------------------------------------------------------------------
void TVeskCustomDBGrid::DropPassThroughColumns() {
    bool defaultSeen = false;
    for (int i = 0; i < FColumns->GetCount(); ++i) {
        TVeskColumn* c = FColumns->GetColumn(i);
        if (!c->GetCustomized()) {
            defaultSeen = true;
        } else if (defaultSeen) {
            for (int j = FColumns->GetCount() - 1; j >= 0; --j)
                if (!FColumns->GetColumn(j)->GetCustomized()) FColumns->GetColumn(j)->Free();
            return;
        }
    }
}

void TVeskCustomDBGrid::RebindColumns() {
    if (FColumns->GetState() == csCustomized) {
        for (int i = 0; i < FColumns->GetCount(); ++i) FColumns->GetColumn(i)->SetField(nullptr);
        return;
    }
    if (!FDataLink->GetActive() && FDataLink->GetDefaultFields()) {
        FColumns->Clear();
    } else {
        for (int i = FColumns->GetCount() - 1; i >= 0; --i) {
            TVeskColumn* c = FColumns->GetColumn(i);
            if (!c->GetField() || !FieldInMap(c->GetField())) c->Free();
        }
    }
    int n = FDataLink->GetFieldCount();
    if (n == 0 && FColumns->GetCount() == 0) n = 1;
    for (int j = 0; j < n; ++j) {
        TField* f = FDataLink->GetFields(j);
        TVeskColumn* column = nullptr;
        if (f) {
            for (int k = j; k < FColumns->GetCount(); ++k)
                if (FColumns->GetColumn(k)->GetField() == f) {
                    column = FColumns->GetColumn(k);
                    break;
                }
            if (!column) {
                column = FColumns->InternalAdd();
                column->SetField(f);
            }
        } else {
            column = FColumns->InternalAdd();
        }
        column->SetIndex(j);
    }
}

int TVeskCustomDBGrid::TextHeightOf(TFont* AFont) {
    TCanvas* canvas = GetCanvas();
    canvas->SetFont(AFont);
    return canvas->TextHeight("Wg");
}

void TVeskCustomDBGrid::ComputeRowHeights() {
    TMeasureDC dc(GetCanvas(), !HandleAllocated());
    const int lineWidth = FOptions.Contains(dgRowLines) ? GetGridLineWidth() : 0;
    FTextLineHeight = TextHeightOf(GetFont());
    SetDefaultRowHeight(FTextLineHeight * FLinesCount + FGridStyle->GetDataRowSpace() + lineWidth);
    FHeaderRowHeight = 0;
    FMaxHeaderRows = 0;
    if (FOptions.Contains(dgTitles)) {
        if (FOptions.Contains(dgTitleHeaders)) {
            FHeaderRowHeight = TextHeightOf(FHeaderFont.get()) * FHeaderLinesCount + FGridStyle->GetHeaderRowSpace() + lineWidth;
            for (int i = 0; i < FColumns->GetCount(); ++i)
                FMaxHeaderRows = std::max(FMaxHeaderRows, FColumns->GetColumn(i)->GetTitle()->GetHeaderRowCount());
        }
        std::vector<int> heights(static_cast<size_t>(FTitleOffset) + 1, 0);
        for (int i = 0; i < FColumns->GetCount(); ++i) {
            TVeskColumn* c = FColumns->GetColumn(i);
            const int d = c->Depth();
            if (d > FTitleOffset) continue;
            int h = TextHeightOf(c->GetTitle()->GetFont()) * FTitleLinesCount + FGridStyle->GetTitleRowSpace();
            if (c->GetExpandable() && h < GetSystemMetrics(SM_CYHSCROLL)) h = GetSystemMetrics(SM_CYHSCROLL);
            if (d == 0 || c->GetTitle()->GetHeaderRowCount() > 0) h += FMaxHeaderRows * FHeaderRowHeight;
            heights[static_cast<size_t>(d)] = std::max(heights[static_cast<size_t>(d)], h);
        }
        if (heights[0] == 0) heights[0] = TextHeightOf(FTitleFont.get()) + FGridStyle->GetTitleRowSpace();
        for (int i = 0; i < FTitleOffset; ++i) SetRowHeights(i, heights[static_cast<size_t>(i)]);
    }
    FRowHeightsFromLayout = true;
}

void TVeskCustomDBGrid::InternalLayout() {
    const TComponentState state = GetComponentState();
    if (state.Contains(csLoading) || state.Contains(csDestroying)) return;
    if (HandleAllocated()) RemovePendingMessage(GetHandle(), CM_GRIDDEFERLAYOUT);
    DropPassThroughColumns();
    FIndicatorOffset = FOptions.Contains(dgIndicator) ? 1 : 0;
    FDataLink->ClearMapping();
    if (FDataLink->GetActive()) DefineFieldMap();
    SetDoubleBuffered(true);
    RebindColumns();
    FShowingColumns.clear();
    for (int i = 0; i < FColumns->GetCount(); ++i)
        if (FColumns->GetColumn(i)->GetShowing()) FShowingColumns.push_back(FColumns->GetColumn(i));
    TCustomGrid::SetColCount(FColumns->GetCount() + FIndicatorOffset);
    if (FDataLink->GetActive() || FColumns->GetState() == csCustomized) {
        FFixedCols = std::min(FFixedCols, FColumns->GetCount() - 1);
        if (FFixedCols > 0) {
            TVeskColumn* top = ColumnAtDepth(FColumns->GetColumn(FFixedCols - 1), 0);
            FFixedCols = top->GetExpandIndex() + 1;
            if (FFixedCols == FColumns->GetCount())
                FFixedCols = ColumnAtDepth(FColumns->GetColumn(FFixedCols - 1), 0)->GetIndex();
        }
        FFixedCols = std::max(FFixedCols, 0);
        TCustomGrid::SetFixedCols(FIndicatorOffset + FFixedCols);
    } else {
        TCustomGrid::SetFixedCols(FIndicatorOffset);
    }
    if (!FOptions.Contains(dgTitles)) {
        FTitleOffset = 0;
    } else {
        FTitleOffset = 1;
        TDataSet* ds = FDataLink->GetDataSet();
        if (ds && ds->GetObjectView())
            for (TVeskColumn* c : FShowingColumns) FTitleOffset = std::max(FTitleOffset, c->Depth() + 1);
    }
    UpdateRowCount();
    ComputeRowHeights();
    UpdateRowCount();
    UpdateScrollBar();
    SetColumnAttributes();
    UpdateActive();
    Invalidate();
}

void TVeskCustomDBGrid::SetColumnAttributes() {
    const bool active = FDataLink->GetActive();
    for (int i = 0; i < FColumns->GetCount(); ++i) {
        TVeskColumn* c = FColumns->GetColumn(i);
        TField* f = c->GetField();
        bool stop = c->GetShowing() && !c->GetReadOnly() && active && f && f->GetFieldKind() != fkCalculated;
        if (stop) {
            bool readOnly = f->GetReadOnly();
            if (!readOnly && f->GetFieldKind() == fkLookup) {
                TField* key = f->GetDataSet() ? f->GetDataSet()->FindField(f->GetKeyFields()) : nullptr;
                readOnly = !(key && !key->GetReadOnly());
            }
            stop = !readOnly;
        }
        SetTabStops(i + FIndicatorOffset, stop);
        SetColWidths(i + FIndicatorOffset, c->GetWidth());
    }
    if (FOptions.Contains(dgIndicator)) SetColWidths(0, FIndicatorWidth);
}

// --- records --------------------------------------------------------------------------------
void TVeskCustomDBGrid::DataChanged() {
    if (!HandleAllocated()) return;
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
        for (int i = 0; i < FColumns->GetCount(); ++i)
            if (FColumns->GetColumn(i)->GetField() == Field) InvalidateCol(DataToRawColumn(i));
    } else {
        Invalidate();
    }
    TField* sel = GetSelectedField();
    if (sel && (!Field || sel == Field)) {
        const String text = ColGetText(FColumns->GetColumn(GetSelectedIndex()), sel->GetText(), tkEdit);
        if (text != FEditText && (SysLocale.PriLangID != LANG_KOREAN || FEscapePressed)) {
            InvalidateEditor();
            if (GetInplaceEditor()) GetInplaceEditor()->Deselect();
        }
    }
}

void TVeskCustomDBGrid::EditingChanged() {
    if (FOptions.Contains(dgIndicator)) InvalidateCell(0, FActiveIndicatorRow);
}

void TVeskCustomDBGrid::UpdateActive() {
    if (!FDataLink->GetActive() || !HandleAllocated() || GetComponentState().Contains(csLoading)) return;
    const int r = FDataLink->GetActiveRecord() + FTitleOffset;
    if (r != GetRow()) {
        if (!FOptions.Contains(dgAlwaysShowEditor)) HideEditor();
        MoveColRow(GetCol(), r, false, false);
        InvalidateEditor();
    }
    TField* sel = GetSelectedField();
    if (sel && ColGetText(FColumns->GetColumn(GetSelectedIndex()), sel->GetText(), tkEdit) != FEditText)
        InvalidateEditor();
}

void TVeskCustomDBGrid::UpdateData() {
    TField* sel = GetSelectedField();
    if (sel) sel->SetText(ColSetText(FColumns->GetColumn(GetSelectedIndex()), FEditText));
}

// --- columns by name and by field -----------------------------------------------------------
TField* TVeskCustomDBGrid::GetSelectedField() const {
    const int i = GetSelectedIndex();
    if (i < 0 || i >= FColumns->GetCount()) return nullptr;
    return FColumns->GetColumn(i)->GetField();
}

void TVeskCustomDBGrid::SetSelectedField(TField* Value) {
    if (!Value) return;
    for (int i = 0; i < FColumns->GetCount(); ++i)
        if (FColumns->GetColumn(i)->GetField() == Value) MoveCol(DataToRawColumn(i), 0);
}

int TVeskCustomDBGrid::GetSelectedIndex() const { return RawToDataColumn(GetCol()); }

void TVeskCustomDBGrid::SetSelectedIndex(int Value) { MoveCol(DataToRawColumn(Value), 0); }

TVeskColumn* TVeskCustomDBGrid::FindColumn(const String& FieldName) const {
    for (int i = 0; i < FColumns->GetCount(); ++i)
        if (AnsiCompareText(FColumns->GetColumn(i)->GetFieldName(), FieldName) == 0) return FColumns->GetColumn(i);
    return nullptr;
}

TVeskColumn* TVeskCustomDBGrid::ColumnByName(const String& FieldName) const {
    TVeskColumn* c = FindColumn(FieldName);
    if (!c) ThrowGridError(Format(SFieldNotFound, FieldName));
    return c;
}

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
