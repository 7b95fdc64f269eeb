// TDrawGrid and TStringGrid: the grid's virtuals turned into events, and a text and an object
// per cell.
#include "platform/grids/Grids.h"

#include "platform/rtl/ScopeExit.h"

namespace vesk {

VESK_IMPLEMENT_CLASS(TCustomDrawGrid);
VESK_IMPLEMENT_CLASS(TDrawGrid);
VESK_IMPLEMENT_CLASS(TStringGrid);

TCustomDrawGrid::TCustomDrawGrid(TComponent* AOwner) : TCustomGrid(AOwner) {}

// Hands on what MouseCoord finds, so a point that it places in no cell comes back in ACol and ARow
// just as MouseCoord reports it.
void TCustomDrawGrid::MouseToCell(Integer X, Integer Y, Integer& ACol, Integer& ARow) {
    const TGridCoord c = MouseCoord(X, Y);
    ACol = c.X;
    ARow = c.Y;
}

void TCustomDrawGrid::ColumnMoved(Integer FromIndex, Integer ToIndex) {
    if (OnColumnMoved) OnColumnMoved(this, FromIndex, ToIndex);
}

void TCustomDrawGrid::RowMoved(Integer FromIndex, Integer ToIndex) {
    if (OnRowMoved) OnRowMoved(this, FromIndex, ToIndex);
}

void TCustomDrawGrid::DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) {
    if (OnDrawCell) OnDrawCell(this, ACol, ARow, ARect, AState);
}

// The handler fills in the result by reference. Without a handler the mask stays empty.
String TCustomDrawGrid::GetEditMask(Integer ACol, Integer ARow) {
    String result;
    if (OnGetEditMask) OnGetEditMask(this, ACol, ARow, result);
    return result;
}

String TCustomDrawGrid::GetEditText(Integer ACol, Integer ARow) {
    String result;
    if (OnGetEditText) OnGetEditText(this, ACol, ARow, result);
    return result;
}

void TCustomDrawGrid::SetEditText(Integer ACol, Integer ARow, const String& Value) {
    if (OnSetEditText) OnSetEditText(this, ACol, ARow, Value);
}

// Starts from true, so a grid without a handler lets every cell be selected. A handler refuses one
// by setting the flag to false.
bool TCustomDrawGrid::SelectCell(Integer ACol, Integer ARow) {
    bool result = true;
    if (OnSelectCell) OnSelectCell(this, ACol, ARow, result);
    return result;
}

// The inherited work runs first, so the handler sees the grid after it has dealt with the new top
// left cell.
void TCustomDrawGrid::TopLeftChanged() {
    TCustomGrid::TopLeftChanged();
    if (OnTopLeftChanged) OnTopLeftChanged(this);
}

// --- TStringGrid -------------------------------------------------------------------------------

TStringGrid::TStringGrid(TComponent* AOwner) : TDrawGrid(AOwner) {}

TStringGrid::~TStringGrid() = default;

// FCells holds entries just for cells that have a text or an object. A missing entry reads as an
// empty text, and so does an index outside the grid.
String TStringGrid::GetCells(Integer ACol, Integer ARow) const {
    const auto it = FCells.find({ACol, ARow});
    return it == FCells.end() ? String() : it->second.Text;
}

// Indexes outside the grid are ignored without an error. The order below matters: the entry is
// found or made, equal text ends the call before any repaint, and only then is the text stored.
void TStringGrid::SetCells(Integer ACol, Integer ARow, const String& Value) {
    if (ACol < 0 || ARow < 0 || ACol >= GetColCount() || ARow >= GetRowCount()) return;
    auto it = FCells.find({ACol, ARow});
    if (it == FCells.end()) {
        // Clearing a cell that has no entry must not create one, or the map would fill up with
        // empty cells.
        if (Value.empty()) return;
        it = FCells.emplace(std::make_pair(ACol, ARow), TCell{}).first;
    }
    if (it->second.Text == Value) return;
    it->second.Text = Value;
    // An entry with neither text nor object is dropped to keep the map sparse. The iterator is
    // dead after this, so the lines below work from ACol and ARow.
    if (Value.empty() && !it->second.Object) FCells.erase(it);
    InvalidateCell(ACol, ARow);
    // The editor shows the new text unless it is the one that typed it.
    if (FEditUpdate == 0 && GetEditorMode() && ACol == GetCol() && ARow == GetRow()) InvalidateEditor();
}

TObject* TStringGrid::GetObjects(Integer ACol, Integer ARow) const {
    const auto it = FCells.find({ACol, ARow});
    return it == FCells.end() ? nullptr : it->second.Object;
}

// Keeps the same bounds and the same sparse map as SetCells. The pointer is just overwritten and
// the object it replaces is not deleted here. Nothing is repainted, since DrawCell shows the text
// alone.
void TStringGrid::SetObjects(Integer ACol, Integer ARow, TObject* Value) {
    if (ACol < 0 || ARow < 0 || ACol >= GetColCount() || ARow >= GetRowCount()) return;
    auto it = FCells.find({ACol, ARow});
    if (it == FCells.end()) {
        if (!Value) return;
        it = FCells.emplace(std::make_pair(ACol, ARow), TCell{}).first;
    }
    it->second.Object = Value;
    // The entry survives as long as it still has a text.
    if (!Value && it->second.Text.empty()) FCells.erase(it);
}

// The text goes down first and OnDrawCell runs after it, so a handler can paint over the default
// look. With default drawing off, the handler alone fills the cell.
void TStringGrid::DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) {
    if (GetDefaultDrawing()) {
        TCanvas* canvas = GetCanvas();
        canvas->TextRect(ARect, ARect.Left + 2, ARect.Top + 2, GetCells(ACol, ARow));
    }
    TDrawGrid::DrawCell(ACol, ARow, ARect, AState);
}

// The handler gets the stored text as its starting value and may replace what the editor will
// show. The cell itself is not changed.
String TStringGrid::GetEditText(Integer ACol, Integer ARow) {
    String result = GetCells(ACol, ARow);
    if (OnGetEditText) OnGetEditText(this, ACol, ARow, result);
    return result;
}

void TStringGrid::SetEditText(Integer ACol, Integer ARow, const String& Value) {
    {
        // While this guard is alive FEditUpdate is not zero, so SetCells leaves the editor alone
        // while the user types in it. The block ends before OnSetEditText is raised, so a handler
        // that assigns a different text to the cell does refresh the editor.
        TLevelGuard updating(FEditUpdate);
        if (Value != GetCells(ACol, ARow)) SetCells(ACol, ARow, Value);
    }
    TDrawGrid::SetEditText(ACol, ARow, Value);
}

// Cells follow their column or row when it moves.
void TStringGrid::ColumnMoved(Integer FromIndex, Integer ToIndex) {
    // The keys of a map can't be changed in place, so the cells are moved into a new map. Moving
    // column 1 to 3 sends 1 to 3, 2 to 1 and 3 to 2; moving 3 to 1 sends 3 to 1, 1 to 2 and 2 to
    // 3. Each column gets a place of its own, so no two cells end up under one key.
    std::map<std::pair<Integer, Integer>, TCell> moved;
    const Integer lo = std::min(FromIndex, ToIndex), hi = std::max(FromIndex, ToIndex);
    for (auto& [key, cell] : FCells) {
        Integer c = key.first;
        if (c == FromIndex) c = ToIndex;
        else if (c >= lo && c <= hi) c += FromIndex < ToIndex ? -1 : 1;
        moved.emplace(std::make_pair(c, key.second), std::move(cell));
    }
    // The new map is in place before the event, so a handler already reads the cells at their new
    // columns.
    FCells = std::move(moved);
    TDrawGrid::ColumnMoved(FromIndex, ToIndex);
}

void TStringGrid::RowMoved(Integer FromIndex, Integer ToIndex) {
    // The same shift as in ColumnMoved, applied to the second half of the key: rows between the
    // two places close up by one towards the place that became free.
    std::map<std::pair<Integer, Integer>, TCell> moved;
    const Integer lo = std::min(FromIndex, ToIndex), hi = std::max(FromIndex, ToIndex);
    for (auto& [key, cell] : FCells) {
        Integer r = key.second;
        if (r == FromIndex) r = ToIndex;
        else if (r >= lo && r <= hi) r += FromIndex < ToIndex ? -1 : 1;
        moved.emplace(std::make_pair(key.first, r), std::move(cell));
    }
    FCells = std::move(moved);
    TDrawGrid::RowMoved(FromIndex, ToIndex);
}

// Cells outside the grid go.
void TStringGrid::SizeChanged(Integer OldColCount, Integer OldRowCount) {
    // A shrunken grid loses these texts and object pointers for good: growing it again shows empty
    // cells. Taking the iterator that erase returns keeps the walk valid while entries go.
    for (auto it = FCells.begin(); it != FCells.end();) {
        if (it->first.first >= GetColCount() || it->first.second >= GetRowCount()) it = FCells.erase(it);
        else ++it;
    }
    TDrawGrid::SizeChanged(OldColCount, OldRowCount);
}

}  // namespace vesk
