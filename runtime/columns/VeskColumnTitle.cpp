// Column titles: caption, colour, alignment and font with their defaults, header rows and their
// merging, and the sort markers with the collection's order list.
//
// Markers: SetMarker / SetMarkerIndex / SetOrderIndex / ToggleMarker, each inside the grid's
//          BeginOrderUpdate … EndOrderUpdate, keep OrderList (the columns with a marker, in sort
//          order) and the marker image indexes (2 + 2 × position + direction under automatic
//          toggling; 0 or 1 under automatic switching).
// Headers: GetHeaderText splits "|"-separated rows; HeaderLeft/HeaderRight find the neighbour whose
//          header cell merges with this one (same parent, same fixed side, all rows up to this
//          one equal).

#include <algorithm>

#include "platform/controls/Menus.h"
#include "runtime/columns/VeskColumn.h"
#include "runtime/grid/GridGuards.h"
#include "runtime/grid/VeskCustomDBGrid.h"

namespace vesk {

// Resolves title values against their defaults, finds header cells that merge, and keeps sort
// markers, marker indexes and the grid's order list consistent. A getter checks the column's
// assigned set and falls back to the field, grid or column; a setter stores, marks the value as
// assigned and notifies. SetMarker and SetMarkerIndex each finish by calling the other, and the
// recursion stops because each returns at once when its value is already in place. Each must
// therefore write its own member before making that call. Without a grid, marker changes are
// ignored.
VESK_IMPLEMENT_CLASS(TVeskColumnTitle);

namespace {
// Upper limit for columns added by ToggleMarker. SetMarker, SetMarkerIndex and SetOrderIndex do
// not check it.
constexpr int kMaxOrderColumns = 9;
}  // namespace

TVeskColumnTitle::TVeskColumnTitle(TVeskColumn* Column) : FColumn(Column) {
    FFont = std::make_unique<TFont>();
    FFont->Assign(DefaultFont());
    // Attached only after the default font has been copied. In the other order the copy would run
    // FontChanged and mark the font as assigned before anyone had set it.
    FFont->OnChange = [this](TObject* Sender) { FontChanged(Sender); };
}

TVeskColumnTitle::~TVeskColumnTitle() = default;

TPersistent* TVeskColumnTitle::GetOwner() const { return FColumn; }
TVeskCustomDBGrid* TVeskColumnTitle::GetGrid() const { return FColumn->GetGrid(); }
bool TVeskColumnTitle::HasValue(TColumnValue v) const { return FColumn->FAssignedValues.Contains(v); }
void TVeskColumnTitle::AssignValue(TColumnValue v) { FColumn->FAssignedValues.Include(v); }
void TVeskColumnTitle::Changed(bool AllItems) { FColumn->NotifyChanged(AllItems); }

// --- caption, colour, alignment, font ---
String TVeskColumnTitle::DefaultCaption() const {
    // GetField may bind the field on demand. With no field the caption falls back to the plain
    // field name, so a column still has a heading when its dataset is unavailable.
    TField* f = FColumn->GetField();
    return f ? f->GetDisplayName() : FColumn->GetFieldName();
}

String TVeskColumnTitle::GetCaption() const { return HasValue(cvTitleCaption) ? FCaption : DefaultCaption(); }

void TVeskColumnTitle::SetCaption(const String& Value) {
    // A column that is not customized keeps no caption of its own. The text goes to the field's
    // display label, from which DefaultCaption can read it back, and with no active link or no
    // field the call changes nothing.
    if (!FColumn->GetCustomized()) {
        TVeskCustomDBGrid* g = GetGrid();
        if (g && g->GetDataLink()->GetActive() && FColumn->GetField()) FColumn->GetField()->SetDisplayLabel(Value);
        return;
    }
    // Both tests are needed: an unassigned caption must still be marked when the new text happens
    // to equal the leftover FCaption, for example when both are empty.
    if (HasValue(cvTitleCaption) && FCaption == Value) return;
    FCaption = Value;
    AssignValue(cvTitleCaption);
    Changed(false);
}

// Compares with the current default, so the answer can change when the field's display name
// changes.
bool TVeskColumnTitle::IsCaptionStored() const { return HasValue(cvTitleCaption) && FCaption != DefaultCaption(); }

TColor TVeskColumnTitle::DefaultColor() const {
    TVeskCustomDBGrid* g = GetGrid();
    return g ? g->GetFixedColor() : clBtnFace;
}

TColor TVeskColumnTitle::GetColor() const { return HasValue(cvTitleColor) ? FColor : DefaultColor(); }

void TVeskColumnTitle::SetColor(TColor Value) {
    // The colour member alone is not enough to decide, because before the first assignment it
    // holds 0, which is also a valid colour.
    if (HasValue(cvTitleColor) && FColor == Value) return;
    FColor = Value;
    AssignValue(cvTitleColor);
    Changed(false);
}

bool TVeskColumnTitle::IsColorStored() const { return HasValue(cvTitleColor) && FColor != DefaultColor(); }

TAlignment TVeskColumnTitle::GetAlignment() const { return HasValue(cvTitleAlignment) ? FAlignment : DefaultAlignment(); }

void TVeskColumnTitle::SetAlignment(TAlignment Value) {
    if (HasValue(cvTitleAlignment) && FAlignment == Value) return;
    FAlignment = Value;
    AssignValue(cvTitleAlignment);
    Changed(false);
}

bool TVeskColumnTitle::IsAlignmentStored() const {
    return HasValue(cvTitleAlignment) && FAlignment != DefaultAlignment();
}

TFont* TVeskColumnTitle::DefaultFont() const {
    TVeskCustomDBGrid* g = GetGrid();
    // The grid's title font comes first; the column's font is used only while there is no grid.
    return g ? g->GetTitleFont() : FColumn->GetFont();
}

TFont* TVeskColumnTitle::GetFont() {
    if (!HasValue(cvTitleFont)) {
        TFont* def = DefaultFont();
        // Compares handle and colour because the handle does not reflect the colour. The copy is
        // made only when one of them differs, and silently, so that reading the font does not turn
        // it into an assigned one.
        if (def != FFont.get() && (FFont->GetHandle() != def->GetHandle() || FFont->GetColor() != def->GetColor()))
            SilentFontCopy(FFont.get(), def);
    }
    return FFont.get();
}

// Does not mark the value itself: the assignment raises the font's change event, and FontChanged
// then sets cvTitleFont and notifies.
void TVeskColumnTitle::SetFont(TFont* Value) { FFont->Assign(Value); }

// Unlike the other values, an assigned font is stored even when it equals the default.
bool TVeskColumnTitle::IsFontStored() const { return HasValue(cvTitleFont); }

void TVeskColumnTitle::RefreshDefaultFont() {
    // An assigned font must not be overwritten when the grid's title font changes.
    if (HasValue(cvTitleFont)) return;
    TFont* def = DefaultFont();
    if (def != FFont.get()) SilentFontCopy(FFont.get(), def);
}

void TVeskColumnTitle::FontChanged(TObject*) {
    AssignValue(cvTitleFont);
    // A full layout is requested because a different font can change the height the titles need.
    Changed(true);
}

// --- plain settings ---
void TVeskColumnTitle::SetButton(bool Value) {
    if (FButton == Value) return;
    FButton = Value;
    Changed(false);
}

void TVeskColumnTitle::SetEllipsis(bool Value) {
    if (FEllipsis == Value) return;
    FEllipsis = Value;
    Changed(false);
}

void TVeskColumnTitle::SetHeader(const String& Value) {
    if (FHeader == Value) return;
    FHeader = Value;
    // Asks for a full layout, since header text decides both the number of header rows and which
    // neighbouring cells merge.
    Changed(true);
}

void TVeskColumnTitle::SetImageIndex(int Value) {
    if (FImageIndex == Value) return;
    FImageIndex = Value;
    Changed(false);
}

void TVeskColumnTitle::SetWordWrap(bool Value) {
    if (FWordWrap == Value) return;
    FWordWrap = Value;
    Changed(false);
}

void TVeskColumnTitle::SetVAlignment(TVAlignment Value) {
    if (FVAlignment == Value) return;
    FVAlignment = Value;
    Changed(false);
}

void TVeskColumnTitle::SetPopupMenu(TPopupMenu* Value) {
    if (FPopupMenu == Value) return;
    FPopupMenu = Value;
    // The grid, not the title, receives the notice that the menu is being freed, so clearing
    // FPopupMenu is up to the grid.
    if (Value && GetGrid()) Value->FreeNotification(GetGrid());
}

// --- copying and defaults ---
void TVeskColumnTitle::Assign(TPersistent* Source) {
    auto* src = dynamic_cast<TVeskColumnTitle*>(Source);
    if (!src) {
        TPersistent::Assign(Source);
        return;
    }
    // Only values assigned in the source are copied. Where the source follows a default, this
    // title keeps what it had, including a value assigned earlier.
    if (src->HasValue(cvTitleAlignment)) SetAlignment(src->GetAlignment());
    if (src->HasValue(cvTitleColor)) SetColor(src->GetColor());
    if (src->HasValue(cvTitleCaption)) SetCaption(src->GetCaption());
    if (src->HasValue(cvTitleFont)) SetFont(src->GetFont());
    SetButton(src->FButton);
    SetEllipsis(src->FEllipsis);
    // Goes through the setter so that this column enters or leaves its own grid's order list.
    SetMarker(src->FMarker);
    SetHeader(src->FHeader);
    SetWordWrap(src->FWordWrap);
    SetVAlignment(src->FVAlignment);
    FHint = src->FHint;
    FHeaderHint = src->FHeaderHint;
    SetImageIndex(src->FImageIndex);
    // Under automatic toggling only the sign and direction of the source index matter. Copying
    // index 5 to a column at position 2 of its own list gives 2 * 2 + 2 + 1 = 7.
    SetMarkerIndex(src->FMarkerIndex);
    FAutoToggle = src->FAutoToggle;
    SetPopupMenu(src->FPopupMenu);
}

void TVeskColumnTitle::RestoreDefaults() {
    // Read before the flags are cleared, because afterwards it could no longer be known whether
    // the font changes and a full layout is needed.
    const bool fontAssigned = HasValue(cvTitleFont);
    FColumn->FAssignedValues -= TColumnValues{cvTitleColor, cvTitleCaption, cvTitleAlignment, cvTitleFont};
    FCaption.clear();
    // Must follow the clearing of the flags; with cvTitleFont still set it would return without
    // copying.
    RefreshDefaultFont();
    FButton = true;
    FEllipsis = true;
    FMarker = tmNone;
    FHeader.clear();
    FWordWrap = true;
    FVAlignment = tvCenter;
    FHint.clear();
    FHeaderHint.clear();
    FImageIndex = -1;
    // Takes the column out of the order list and renumbers the others where the options call for
    // it. As FMarker is already tmNone, the closing SetMarker call inside returns at once.
    SetMarkerIndex(-1);
    FAutoToggle = true;
    Changed(fontAssigned);
}

// --- header rows ---
int TVeskColumnTitle::GetHeaderRowCount() const {
    if (FHeader.empty()) return 0;
    // The number of bars plus one: "North|East" has 2 rows, and a trailing bar adds an empty one.
    return 1 + static_cast<int>(std::count(FHeader.begin(), FHeader.end(), '|'));
}

// For "North|East|Total" and Index 1, the loop finds the bar at 5 and moves pos to 6; the next bar
// is at 10, so the result is the 4 characters "East". For the last row no bar follows and the rest
// of the string is taken.
String TVeskColumnTitle::GetHeaderText(const String& S, int Index) {
    if (Index < 0) return {};
    size_t pos = 0;
    for (int passed = 0; passed < Index; ++passed) {
        const size_t bar = S.find('|', pos);
        // Fewer rows than asked for: an empty string, not the last row.
        if (bar == String::npos) return {};
        pos = bar + 1;
    }
    const size_t end = S.find('|', pos);
    return S.substr(pos, end == String::npos ? String::npos : end - pos);
}

TVeskColumn* TVeskColumnTitle::HeaderNeighbour(int Index, int Step) const {
    TVeskCustomDBGrid* g = GetGrid();
    if (Index < 0 || Index >= GetHeaderRowCount() || !g) return nullptr;
    TVeskDBGridColumns* cols = g->GetColumns();
    TVeskColumn* parent = FColumn->GetParentColumn();
    TVeskColumn* other = nullptr;
    // Walks away from this column and stops at the first visible one with the same parent. Hidden
    // columns and those of another parent are skipped, so cells can merge across them.
    for (int i = FColumn->GetIndex() + Step; i >= 0 && i < cols->GetCount(); i += Step) {
        TVeskColumn* c = cols->GetColumn(i);
        if (c->GetVisible() && c->GetParentColumn() == parent) {
            other = c;
            break;
        }
    }
    if (!other) return nullptr;
    TVeskColumnTitle* ot = other->GetTitle();
    if (ot->GetHeaderRowCount() <= Index) return nullptr;
    const int fixed = g->GetFixedCols();
    // Cells do not merge across the border of the fixed columns. With 2 fixed columns, indexes 1
    // and 2 stay separate even when their texts match.
    if ((FColumn->GetIndex() < fixed) != (other->GetIndex() < fixed)) return nullptr;
    // The rows above must match too. "A|X" and "B|X" share their second row but do not merge
    // there, because their first rows differ, while "A|X" and "A|Y" merge at row 0 only.
    for (int r = 0; r <= Index; ++r)
        if (GetHeaderRows(r) != ot->GetHeaderRows(r)) return nullptr;
    return other;
}

TVeskColumn* TVeskColumnTitle::HeaderLeft(int Index) const { return HeaderNeighbour(Index, -1); }
TVeskColumn* TVeskColumnTitle::HeaderRight(int Index) const { return HeaderNeighbour(Index, +1); }

// --- sort markers ---
void TVeskColumnTitle::SetMarker(TMarker Value) {
    TVeskCustomDBGrid* g = GetGrid();
    if (Value == FMarker || !g) return;
    // The setters called below open guards of their own, so the order update nests and ends with
    // the outermost one.
    TOrderGuard orderUpdate(g);
    TVeskDBGridColumns* cols = g->GetColumns();
    const TVeskDBGridOptions opts = g->GetOptions();
    // Done after the equality test above, so a descending request on an ascending column continues
    // as an ascending one.
    if (opts.Contains(dgMarkerAscendOnly) && Value == tmDescend) Value = tmAscend;
    if (Value != tmNone && opts.Contains(dgMarkerAutoSwitch)) {
        // Cleared first so that RemoveMarkers passes over this column and only strips the others.
        // If the column is already in the order list, it keeps its entry.
        FMarker = tmNone;
        cols->RemoveMarkers();
    }
    auto& order = cols->OrderList();
    const int pos = cols->OrderPosition(FColumn);
    if (Value != tmNone) {
        if (pos < 0) order.push_back(FColumn);
    } else if (pos >= 0) {
        order.erase(order.begin() + pos);
        // The columns behind the removed one move up and need new indexes. This is skipped under
        // automatic switching, where UpdateMarkers would itself call RemoveMarkers.
        if (!opts.Contains(dgMarkerAutoSwitch)) cols->UpdateMarkers();
    }
    // Must be set before SetMarkerIndex, which calls back with the same marker and relies on the
    // equality test to end the recursion.
    FMarker = Value;
    // The else branch keeps the index pair and replaces only the direction bit: index 4 turned to
    // descending becomes 5. A column without an index starts from 0, and SetMarkerIndex then works
    // out the final number.
    if (Value == tmNone) SetMarkerIndex(-1);
    else SetMarkerIndex((std::max(0, FMarkerIndex) & ~1) | (Value == tmDescend ? 1 : 0));
    Changed(false);
}

void TVeskColumnTitle::SetMarkerIndex(int Value) {
    TVeskCustomDBGrid* g = GetGrid();
    if (Value == FMarkerIndex || !g) return;
    TOrderGuard orderUpdate(g);
    TVeskDBGridColumns* cols = g->GetColumns();
    const TVeskDBGridOptions opts = g->GetOptions();
    // Clears the direction bit, so a request for 5 becomes 4, the ascending index of the same
    // pair.
    if (Value >= 0 && opts.Contains(dgMarkerAscendOnly)) Value &= ~1;
    auto& order = cols->OrderList();
    int pos = cols->OrderPosition(FColumn);
    if (Value >= 0) {
        if (pos < 0) {
            // Newly sorted columns go last, giving them the lowest sort priority.
            order.push_back(FColumn);
            pos = static_cast<int>(order.size()) - 1;
        }
    } else if (pos >= 0) {
        order.erase(order.begin() + pos);
        if (!opts.Contains(dgMarkerAutoSwitch)) cols->UpdateMarkers();
    }
    if (Value >= 0) {
        // Automatic switching leaves only the direction, 0 or 1. Automatic toggling recomputes the
        // rest from the list: a descending column at position 1 gets 2 * 1 + 2 + 1 = 5, whatever
        // pair was passed in. With neither option the value is kept as given.
        if (opts.Contains(dgMarkerAutoSwitch)) Value &= 1;
        else if (opts.Contains(dgMarkerAutoToggle)) Value = 2 * cols->OrderPosition(FColumn) + 2 + (Value & 1);
    }
    FMarkerIndex = Value;
    // Brings FMarker into line with the sign and low bit. FMarkerIndex is already written, so the
    // call back from SetMarker finds nothing left to change.
    SetMarker(Value < 0 ? tmNone : (Value & 1) ? tmDescend : tmAscend);
    Changed(false);
}

// Integer division drops the direction bit, so 2 and 3 both give 1.
int TVeskColumnTitle::GetOrderIndex() const { return FMarkerIndex < 0 ? -1 : FMarkerIndex / 2; }

void TVeskColumnTitle::SetOrderIndex(int Value) {
    TVeskCustomDBGrid* g = GetGrid();
    if (Value == GetOrderIndex() || !g) return;
    TOrderGuard orderUpdate(g);
    TVeskDBGridColumns* cols = g->GetColumns();
    const TVeskDBGridOptions opts = g->GetOptions();
    if (Value < 0) {
        SetMarkerIndex(Value);
    } else if (opts.Contains(dgMarkerAutoToggle) && !opts.Contains(dgMarkerAutoSwitch)) {
        // Order indexes count from 1 here and list positions from 0; 0 is accepted and also means
        // the first place.
        const int target = Value > 0 ? Value - 1 : 0;
        auto& order = cols->OrderList();
        const int pos = cols->OrderPosition(FColumn);
        // The guard closes the order update on this early return as well.
        if (pos == target) return;
        if (pos >= 0) order.erase(order.begin() + pos);
        // With the order A, B, C, setting C to 1 erases it at position 2 and inserts it at 0. The
        // size is compared after the erase, so a target past the end appends.
        if (target < static_cast<int>(order.size())) order.insert(order.begin() + target, FColumn);
        else order.push_back(FColumn);
        // Assigns all indexes from the new order. A column that was not sorted before gets its
        // marker here and starts ascending.
        cols->UpdateMarkers();
    } else {
        // Without automatic numbering the value is only encoded: order index 3 on a descending
        // column becomes marker index 7.
        SetMarkerIndex(2 * Value + (FMarker == tmDescend ? 1 : 0));
    }
}

void TVeskColumnTitle::ToggleMarker(bool Exclusive) {
    TVeskCustomDBGrid* g = GetGrid();
    if (!g) return;
    TOrderGuard orderUpdate(g);
    TVeskDBGridColumns* cols = g->GetColumns();
    const TVeskDBGridOptions opts = g->GetOptions();
    bool descending = false;
    if (Exclusive || opts.Contains(dgMarkerAutoSwitch)) {
        // Must be worked out before RemoveMarkers, which resets FMarker. An ascending column comes
        // back descending; any other state comes back ascending.
        descending = FMarker == tmAscend && !opts.Contains(dgMarkerAscendOnly);
        cols->RemoveMarkers();
    }
    const auto& order = cols->OrderList();
    const int pos = cols->OrderPosition(FColumn);
    // Also reached after RemoveMarkers, when the list is empty and the index starts at 2 or 3. At
    // the limit the click has no effect on an unsorted column.
    if (pos < 0) {
        if (static_cast<int>(order.size()) < kMaxOrderColumns)
            SetMarkerIndex(2 * static_cast<int>(order.size()) + 2 + (descending ? 1 : 0));
        return;
    }
    // Repeated calls go from ascending to descending, and then to no marker if the column is last
    // of several, or back to ascending if it is not. Only the last one can drop out this way, so
    // the priorities before it stay as they are. A sole sorted column alternates between the two
    // directions.
    if (FMarker == tmAscend && !opts.Contains(dgMarkerAscendOnly)) SetMarker(tmDescend);
    else if (pos == static_cast<int>(order.size()) - 1 && order.size() > 1) SetMarker(tmNone);
    else SetMarker(tmAscend);
}

// --- the collection's marker operations ---
void TVeskDBGridColumns::RemoveMarkers() {
    if (!FGrid) return;
    TOrderGuard orderUpdate(FGrid);
    // Loops over all columns rather than the order list, because SetMarker erases entries from
    // that list as it goes.
    for (int i = 0; i < GetCount(); ++i) GetColumn(i)->GetTitle()->SetMarker(tmNone);
}

void TVeskDBGridColumns::UpdateMarkers() {
    if (!FGrid) return;
    TOrderGuard orderUpdate(FGrid);
    const TVeskDBGridOptions opts = FGrid->GetOptions();
    const bool ascendOnly = opts.Contains(dgMarkerAscendOnly);
    if (opts.Contains(dgMarkerAutoSwitch) && !FOrderList.empty()) {
        TVeskColumn* first = FOrderList.front();
        // The direction is saved first because RemoveMarkers resets it and also empties the list;
        // SetMarkerIndex then puts the column back as the only entry.
        const bool desc = first->GetTitle()->GetMarker() == tmDescend;
        RemoveMarkers();
        first->GetTitle()->SetMarkerIndex(desc && !ascendOnly ? 1 : 0);
    } else if (opts.Contains(dgMarkerAutoToggle)) {
        // Works on a copy, so the loop does not depend on the list staying unchanged while the
        // setters run.
        const std::vector<TVeskColumn*> order = FOrderList;
        for (size_t p = 0; p < order.size(); ++p) {
            TVeskColumnTitle* t = order[p]->GetTitle();
            const bool desc = t->GetMarker() == tmDescend && !ascendOnly;
            // Positions 0, 1 and 2 get the pairs 2/3, 4/5 and 6/7. Columns whose index is already
            // right return at once.
            t->SetMarkerIndex(2 * static_cast<int>(p) + 2 + (desc ? 1 : 0));
        }
    } else if (ascendOnly) {
        const std::vector<TVeskColumn*> order = FOrderList;
        // Turns columns left descending into ascending ones; their places in the order do not
        // change.
        for (TVeskColumn* c : order) c->GetTitle()->SetMarker(tmAscend);
    }
}

}  // namespace vesk
