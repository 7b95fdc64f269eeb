// The property inspector.
//
//   SelectionChanged → TPropertyGrid::Rebuild: GetComponentProperties of the selection with the
//   page's kinds → by name (sorted) or under each category they are registered in → unfolded
//   sub-properties below their property → one grid row each
//   Typing goes to SetEditText (pending) → ApplyEdit on Enter, on leaving the row, on choosing
//   from the list → TPropertyEditor::SetValue (an error is shown and the value stays)
//   "…" → TPropertyEditor::Edit; a double-click on a value: Edit for dialogs, else the next value

#include "apps/vesk-designer/PropertyPanel.h"

#include <algorithm>

#include "platform/rtl/SysUtils.h"
#include "platform/extctrls/ExtCtrls.h"
#include "platform/stdctrls/StdCtrls.h"

namespace vesk {

namespace {
constexpr int kIndent = 12;
}

// The grid's editor: a chosen list value is applied at once.
class TInspectorEdit : public TInplaceEditList {
public:
    explicit TInspectorEdit(TPropertyGrid* Grid) : TInplaceEditList(Grid), FInspector(Grid) {}
    void CloseUp(bool Accept) override {
        const bool wasOpen = GetListVisible();
        TInplaceEditList::CloseUp(Accept);
        if (wasOpen && Accept) FInspector->ApplyEdit();
    }
    // Enter confirms the value (and gives the keyboard back after a hand-off).
    void KeyDown(Word& Key, TShiftState Shift) override {
        if (Key == VK_RETURN && !GetListVisible() && Shift.Empty()) {
            FInspector->Confirm();
            Key = 0;
            return;
        }
        TInplaceEditList::KeyDown(Key, Shift);
    }
    void KeyPress(TKeyChar& Key) override {
        if (Key == U'\r') {
            Key = 0;
            return;
        }
        TInplaceEditList::KeyPress(Key);
    }
    // The property's editor measures and draws the entries.
    void DropDown() override {
        IProperty p = FInspector->RowProperty(FInspector->GetRow());
        TPopupListbox* list = GetPickList();
        if (!p || GetListVisible()) {
            TInplaceEditList::DropDown();
            return;
        }
        TCanvas* canvas = list->GetCanvas();
        canvas->SetFont(GetFont());
        int height = canvas->TextHeight("Wg") + 2;
        p->ListMeasureHeight(String(), canvas, height);
        list->SetItemHeight(height);
        list->OnDrawItem = [p, list](TCanvas* Canvas, Integer Index, const TRect& Rect, bool Selected) {
            try {
                p->ListDrawValue(list->GetItems()->Get(Index), Canvas, Rect, Selected);
            } catch (const std::exception&) {
                DefaultPropertyListDrawValue(list->GetItems()->Get(Index), Canvas, Rect, Selected);
            }
        };
        TInplaceEditList::DropDown();
        int width = list->GetWidth();
        for (int i = 0; i < list->GetItems()->GetCount(); ++i) {
            int w = canvas->TextWidth(list->GetItems()->Get(i)) + 8;
            p->ListMeasureWidth(list->GetItems()->Get(i), canvas, w);
            width = std::max(width, w);
        }
        if (width != list->GetWidth()) list->SetWidth(width);
    }

private:
    TPropertyGrid* FInspector;
};

// --- the inspector window ------------------------------------------------------------------------
TPropertyPanel::TPropertyPanel(TComponent* AOwner) : TForm(AOwner) {
    SetCaption("Property Inspector");
    SetBounds(0, 190, 320, 700);
    auto* top = new TPanel(this);
    top->SetParent(this);
    top->SetAlign(alTop);
    top->SetHeight(56);
    top->SetBevelOuter(bvNone);
    FTitle = new TLabel(this);
    FTitle->SetParent(top);
    FTitle->SetBounds(6, 6, 300, 16);
    auto button = [&](const char* caption, int left, int width, std::function<void()> action) {
        auto* b = new TButton(this);
        b->SetParent(top);
        b->SetCaption(caption);
        b->SetBounds(left, 28, width, 24);
        b->OnClick = [action](TObject*) { action(); };
        return b;
    };
    FPropertiesTab = button("Properties", 4, 84, [this] { SetEventsPage(false); });
    FEventsTab = button("Events", 90, 70, [this] { SetEventsPage(true); });
    FArrangeButton = button("By category", 200, 110, [this] { SetByCategory(!FByCategory); });
    FGrid = new TPropertyGrid(this);
    FGrid->SetParent(this);
    FGrid->SetAlign(alClient);
    UpdateTabs();
}

void TPropertyPanel::SetDesigner(TFormDesigner* Value) {
    FDesigner = Value;
    SelectionChanged();
}

void TPropertyPanel::UpdateTabs() {
    FPropertiesTab->GetFont()->SetStyle(FEvents ? TFontStyles{} : TFontStyles{fsBold});
    FEventsTab->GetFont()->SetStyle(FEvents ? TFontStyles{fsBold} : TFontStyles{});
    FArrangeButton->SetCaption(FByCategory ? "By name" : "By category");
}

void TPropertyPanel::SetEventsPage(bool Value) {
    if (FEvents == Value) return;
    FEvents = Value;
    UpdateTabs();
    SelectionChanged();
}

void TPropertyPanel::SetByCategory(bool Value) {
    if (FByCategory == Value) return;
    FByCategory = Value;
    UpdateTabs();
    SelectionChanged();
}

void TPropertyPanel::SelectionChanged() {
    String title;
    if (FDesigner) {
        const TDesignerSelections& sel = FDesigner->Selection();
        if (sel.Count() == 1) {
            auto* c = dynamic_cast<TComponent*>(sel[0]);
            title = (c ? c->GetName() : sel[0]->GetNamePath()) + ": " + sel[0]->ClassName();
        } else {
            title = IntToStr(sel.Count()) + " objects selected";
        }
    }
    FTitle->SetCaption(title);
    FGrid->Rebuild(FDesigner, FEvents ? tkMethods : tkProperties, FByCategory);
}

void TPropertyPanel::ValuesChanged() {
    FGrid->InvalidateGrid();
    if (FGrid->GetEditorMode() && FGrid->GetInplaceEditor() && !FGrid->GetInplaceEditor()->GetModified())
        FGrid->GetInplaceEditor()->UpdateContents();
}

void TPropertyPanel::TakeKeyboard(TKeyChar Key, TWinControl* ReturnTo) {
    if (!GetVisible()) Show();
    FGrid->FReturnTo = ReturnTo;
    FGrid->SetFocus();
    FGrid->SetCol(1);
    FGrid->ShowEditor();
    if (!Key) return;
    // The first key replaces the value, also when its editor was already showing it.
    if (TInplaceEdit* editor = FGrid->GetInplaceEditor()) editor->SelectAll();
    FGrid->ShowEditorChar(Key);
}

// --- the grid ------------------------------------------------------------------------------------
TPropertyGrid::TPropertyGrid(TComponent* AOwner) : TCustomGrid(AOwner) {
    SetColCount(2);
    SetRowCount(1);
    SetFixedCols(0);
    SetFixedRows(0);
    SetDefaultRowHeight(20);
    SetOptions(TGridOptions{goVertLine, goHorzLine, goEditing, goAlwaysShowEditor, goThumbTracking});
    SetColWidths(0, 130);
    SetScrollBars(ssVertical);
}

void TPropertyGrid::Resize() {
    TCustomGrid::Resize();
    SetColWidths(1, std::max(60, GetClientWidth() - GetColWidths(0) - 2));
}

void TPropertyGrid::AddProperty(const IProperty& Prop, const String& Parent, int Depth) {
    TRow row;
    row.Prop = Prop;
    row.Path = Parent.empty() ? Prop->GetName() : Parent + "." + Prop->GetName();
    row.Depth = Depth;
    row.Expandable = Prop->GetAttributes().Contains(paSubProperties);
    FRows.push_back(row);
    if (row.Expandable && FExpanded.count(row.Path)) {
        const String path = row.Path;
        Prop->GetProperties([&](const IProperty& sub) { AddProperty(sub, path, Depth + 1); });
    }
}

void TPropertyGrid::Rebuild(TFormDesigner* Designer, TPropKinds Filter, bool ByCategory) {
    // What was typed and not confirmed yet belongs to the rows that go.
    if (Designer == FDesigner) ApplyEdit();
    HideEditor();
    FPendingRow = -1;
    FDesigner = Designer;
    FFilter = Filter;
    FByCategory = ByCategory;
    const String current = RowName(GetRow());
    FRows.clear();
    std::vector<IProperty> props;
    if (Designer)
        GetComponentProperties(Designer->Selection(), Filter, Designer, [&](const IProperty& p) { props.push_back(p); });
    std::sort(props.begin(), props.end(), [](const IProperty& a, const IProperty& b) {
        return CompareText(a->GetName(), b->GetName()) < 0;
    });
    if (!ByCategory) {
        for (const IProperty& p : props) AddProperty(p, "", 0);
    } else {
        std::map<String, std::vector<IProperty>> byCategory;
        for (const IProperty& p : props) {
            auto categories = GetPropertyCategories(p->GetComponent(0)->ClassType(), p->GetName());
            if (categories.empty()) categories.push_back(SMiscellaneousCategory);
            for (const String& c : categories) byCategory[c].push_back(p);
        }
        for (auto& [category, list] : byCategory) {
            TRow heading;
            heading.Path = category;
            heading.Expandable = true;
            FRows.push_back(heading);
            if (FCollapsedCategories.count(category)) continue;
            for (const IProperty& p : list) AddProperty(p, category, 1);
        }
    }
    Layout();
    const int again = FindRow(current);
    if (again >= 0) SetRow(again);
    // The editor went with the old rows; it is always there, so the next value clicked edits.
    ShowEditor();
}

void TPropertyGrid::Layout() {
    SetRowCount(std::max<int>(1, static_cast<int>(FRows.size())));
    InvalidateGrid();
}

String TPropertyGrid::RowName(int Row) const {
    return Row >= 0 && Row < static_cast<int>(FRows.size()) ? FRows[static_cast<size_t>(Row)].Path : String();
}

IProperty TPropertyGrid::RowProperty(int Row) const {
    return Row >= 0 && Row < static_cast<int>(FRows.size()) ? FRows[static_cast<size_t>(Row)].Prop : nullptr;
}

int TPropertyGrid::FindRow(const String& Path) const {
    for (size_t i = 0; i < FRows.size(); ++i)
        if (SameText(FRows[i].Path, Path) || (FRows[i].Prop && FByCategory && SameText(FRows[i].Path.substr(FRows[i].Path.find('.') + 1), Path)))
            return static_cast<int>(i);
    return -1;
}

void TPropertyGrid::ToggleRow(int Row) {
    if (Row < 0 || Row >= static_cast<int>(FRows.size()) || !FRows[static_cast<size_t>(Row)].Expandable) return;
    const TRow& r = FRows[static_cast<size_t>(Row)];
    const String path = r.Path;
    if (!r.Prop) {
        if (!FCollapsedCategories.erase(path)) FCollapsedCategories.insert(path);
    } else if (!FExpanded.erase(path)) {
        FExpanded.insert(path);
    }
    Rebuild(FDesigner, FFilter, FByCategory);
    const int again = FindRow(path);
    if (again >= 0) SetRow(again);
}

void TPropertyGrid::DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) {
    TCanvas* canvas = GetCanvas();
    canvas->GetFont()->Assign(GetFont());
    if (ARow >= static_cast<int>(FRows.size())) {
        canvas->GetBrush()->SetColor(clWindow);
        canvas->FillRect(ARect);
        return;
    }
    const TRow& row = FRows[static_cast<size_t>(ARow)];
    const bool current = ARow == GetRow();
    if (!row.Prop) {  // a category heading across both columns
        canvas->GetBrush()->SetColor(clBtnFace);
        canvas->FillRect(ARect);
        canvas->GetFont()->SetStyle({fsBold});
        if (ACol == 1) {  // the name goes on where the first column cut it
            canvas->TextRect(ARect, ARect.Left - GetColWidths(0) - GetGridLineWidth() + 14, ARect.Top + 3, row.Path);
        } else {
            canvas->TextRect(ARect, ARect.Left + 14, ARect.Top + 3, row.Path);
            canvas->TextRect(TRect{ARect.Left + 2, ARect.Top, ARect.Left + 12, ARect.Bottom}, ARect.Left + 3, ARect.Top + 3,
                             FCollapsedCategories.count(row.Path) ? "+" : "-");
        }
        return;
    }
    canvas->GetBrush()->SetColor(ACol == 0 && current ? clHighlight : clWindow);
    canvas->GetFont()->SetColor(ACol == 0 && current ? clHighlightText : clWindowText);
    canvas->FillRect(ARect);
    try {
        if (ACol == 0) {
            const int left = ARect.Left + row.Depth * kIndent;
            if (row.Expandable)
                canvas->TextRect(TRect{left, ARect.Top, left + 12, ARect.Bottom}, left + 2, ARect.Top + 3,
                                 FExpanded.count(row.Path) ? "-" : "+");
            row.Prop->PropDrawName(canvas, TRect{left + 12, ARect.Top, ARect.Right, ARect.Bottom}, current);
        } else {
            if (row.Prop->GetAttributes().Contains(paReadOnly) && !row.Prop->GetAttributes().Contains(paDialog))
                canvas->GetFont()->SetColor(clGrayText);
            row.Prop->PropDrawValue(canvas, ARect, current);
        }
    } catch (const std::exception&) {
        canvas->TextRect(ARect, ARect.Left + 2, ARect.Top + 3, "(error)");
    }
    (void)AState;
}

bool TPropertyGrid::SelectCell(Integer ACol, Integer ARow) {
    if (ARow != GetRow() && !ApplyEdit()) return false;
    (void)ACol;
    InvalidateCol(0);
    return true;
}

bool TPropertyGrid::CanEditShow() {
    return TCustomGrid::CanEditShow() && GetCol() == 1 && RowProperty(GetRow()) != nullptr;
}

String TPropertyGrid::GetEditText(Integer ACol, Integer ARow) {
    (void)ACol;
    IProperty p = RowProperty(ARow);
    if (!p) return String();
    try {
        return p->GetVisualValue();
    } catch (const std::exception&) {
        return String();
    }
}

void TPropertyGrid::SetEditText(Integer ACol, Integer ARow, const String& Value) {
    (void)ACol;
    FPending = Value;
    FPendingRow = ARow;
}

Integer TPropertyGrid::GetEditLimit() {
    IProperty p = RowProperty(GetRow());
    return p && p->GetAttributes().Contains(paReadOnly) ? -1 : 0;
}

TEditStyle TPropertyGrid::GetEditStyle(Integer ACol, Integer ARow) {
    (void)ACol;
    IProperty p = RowProperty(ARow);
    if (!p) return esSimple;
    const TPropertyAttributes a = p->GetAttributes();
    if (a.Contains(paDialog)) return esEllipsis;
    if (a.Contains(paValueList)) return esPickList;
    return esSimple;
}

TInplaceEdit* TPropertyGrid::CreateEditor() {
    auto* editor = new TInspectorEdit(this);
    editor->OnEditButtonClick = [this](TObject*) { EditButtonClick(); };
    editor->OnGetPickListItems = [this](Integer, Integer ARow, TStrings* Items) {
        Items->Clear();
        IProperty p = RowProperty(ARow);
        if (!p) return;
        std::vector<String> values;
        p->GetValues([&](const String& s) { values.push_back(s); });
        if (p->GetAttributes().Contains(paSortList))
            std::sort(values.begin(), values.end(), [](const String& a, const String& b) { return CompareText(a, b) < 0; });
        for (const String& v : values) Items->Add(v);
    };
    return editor;
}

bool TPropertyGrid::ApplyEdit() {
    if (FPendingRow < 0) return true;
    const int row = FPendingRow;
    FPendingRow = -1;
    IProperty p = RowProperty(row);
    if (!p || p->GetAttributes().Contains(paReadOnly)) return true;
    try {
        if (p->GetVisualValue() != FPending || !p->AllEqual()) p->SetValue(FPending);
    } catch (const std::exception& e) {
        MessageDlg(e.what(), mtError, TMsgDlgButtons{mbOK});
        if (GetInplaceEditor()) GetInplaceEditor()->UpdateContents();
        InvalidateGrid();
        return false;
    }
    // A new value may change what the selection shows (a name, a class's sub-properties).
    InvalidateGrid();
    if (GetInplaceEditor()) GetInplaceEditor()->UpdateContents();
    if (auto* inspector = dynamic_cast<TPropertyPanel*>(GetOwner())) inspector->SelectionChanged();
    return true;
}

bool TPropertyGrid::SetRowValue(int Row, const String& Text) {
    FPending = Text;
    FPendingRow = Row;
    return ApplyEdit();
}

void TPropertyGrid::EditButtonClick() {
    IProperty p = RowProperty(GetRow());
    if (!p) return;
    try {
        ApplyEdit();
        p->Edit();
    } catch (const std::exception& e) {
        MessageDlg(e.what(), mtError, TMsgDlgButtons{mbOK});
    }
    InvalidateGrid();
}

void TPropertyGrid::GiveBack() {
    TWinControl* back = FReturnTo;
    FReturnTo = nullptr;
    if (back && back->CanFocus()) back->SetFocus();
}

void TPropertyGrid::Confirm() {
    if (ApplyEdit()) GiveBack();
}

void TPropertyGrid::DoExit() {
    ApplyEdit();
    TCustomGrid::DoExit();
}

void TPropertyGrid::KeyDown(Word& Key, TShiftState Shift) {
    if (Key == VK_RETURN) {
        Confirm();
        Key = 0;
        return;
    }
    if (Key == VK_ESCAPE) {
        FPendingRow = -1;
        if (GetInplaceEditor()) GetInplaceEditor()->UpdateContents();
        GiveBack();
        Key = 0;
        return;
    }
    TCustomGrid::KeyDown(Key, Shift);
}

void TPropertyGrid::MouseDown(TMouseButton Button, TShiftState Shift, Integer X, Integer Y) {
    TCustomGrid::MouseDown(Button, Shift, X, Y);
    const TGridCoord cell = MouseCoord(X, Y);
    if (Button != mbLeft || cell.Y < 0 || cell.Y >= static_cast<int>(FRows.size())) return;
    const TRow& row = FRows[static_cast<size_t>(cell.Y)];
    const int left = row.Depth * kIndent;
    if (cell.X == 0 && row.Expandable && (!row.Prop || (X >= left && X < left + 14))) ToggleRow(cell.Y);
}

void TPropertyGrid::DblClick() {
    TCustomGrid::DblClick();
    const int r = GetRow();
    if (r < 0 || r >= static_cast<int>(FRows.size())) return;
    if (GetCol() == 0 || !FRows[static_cast<size_t>(r)].Prop) {
        ToggleRow(r);
        return;
    }
    IProperty p = FRows[static_cast<size_t>(r)].Prop;
    const TPropertyAttributes a = p->GetAttributes();
    try {
        if (a.Contains(paDialog) || p->GetPropInfo()->Kind == pkMethod) {
            p->Edit();
        } else if (a.Contains(paValueList)) {
            std::vector<String> values;
            p->GetValues([&](const String& s) { values.push_back(s); });
            if (!values.empty()) {
                auto it = std::find_if(values.begin(), values.end(), [&](const String& v) { return SameText(v, p->GetValue()); });
                p->SetValue(it == values.end() || it + 1 == values.end() ? values.front() : *(it + 1));
            }
        }
    } catch (const std::exception& e) {
        MessageDlg(e.what(), mtError, TMsgDlgButtons{mbOK});
    }
    if (GetInplaceEditor()) GetInplaceEditor()->UpdateContents();
    InvalidateGrid();
}

}  // namespace vesk
