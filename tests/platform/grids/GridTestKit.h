// A grid that records what the platform grid calls, on a shown form, and helpers that send it
// mouse and key messages.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/controls/Forms.h"
#include "platform/grids/Grids.h"

namespace vesk::gridtest {

struct TDrawCall {
    Integer Col, Row;
    TRect Rect;
    TGridDrawState State;
};

// A string grid whose virtuals count their calls.
class TRecordingGrid : public TStringGrid {
public:
    using TStringGrid::TStringGrid;
    using TCustomGrid::BoxRect;
    using TCustomGrid::CalcSizingState;
    using TCustomGrid::CanEditShow;
    using TCustomGrid::MoveColRow;

    std::vector<TDrawCall> Drawn;
    int TopLeftChangedCount = 0;
    int ColWidthsChangedCount = 0;
    int RowHeightsChangedCount = 0;
    std::vector<std::pair<Integer, Integer>> ColumnsMoved;
    std::vector<std::pair<TGridCoord, String>> EditTextsSet;
    bool AllowColumnDrag = true;
    TEditStyle EditStyle = esSimple;
    bool UseListEditor = false;

    std::set<std::pair<Integer, Integer>> DrawnCells() const {
        std::set<std::pair<Integer, Integer>> s;
        for (const auto& d : Drawn) s.insert({d.Col, d.Row});
        return s;
    }

protected:
    void DrawCell(Integer ACol, Integer ARow, const TRect& ARect, TGridDrawState AState) override {
        Drawn.push_back({ACol, ARow, ARect, AState});
        TStringGrid::DrawCell(ACol, ARow, ARect, AState);
    }
    void TopLeftChanged() override {
        ++TopLeftChangedCount;
        TStringGrid::TopLeftChanged();
    }
    void ColWidthsChanged() override {
        ++ColWidthsChangedCount;
        TStringGrid::ColWidthsChanged();
    }
    void RowHeightsChanged() override {
        ++RowHeightsChangedCount;
        TStringGrid::RowHeightsChanged();
    }
    void ColumnMoved(Integer FromIndex, Integer ToIndex) override {
        ColumnsMoved.push_back({FromIndex, ToIndex});
        TStringGrid::ColumnMoved(FromIndex, ToIndex);
    }
    bool BeginColumnDrag(Integer& Origin, Integer& Destination, const TPoint& MousePt) override {
        return AllowColumnDrag && TStringGrid::BeginColumnDrag(Origin, Destination, MousePt);
    }
    void SetEditText(Integer ACol, Integer ARow, const String& Value) override {
        EditTextsSet.push_back({{ACol, ARow}, Value});
        TStringGrid::SetEditText(ACol, ARow, Value);
    }
    TEditStyle GetEditStyle(Integer, Integer) override { return EditStyle; }
    TInplaceEdit* CreateEditor() override {
        return UseListEditor ? new TInplaceEditList(this) : TStringGrid::CreateEditor();
    }
};

// A form with one grid filling its client area: no border and no scroll bars, so that the client
// area is exactly the grid's size.
class GridFixture : public ::testing::Test {
protected:
    static constexpr Integer Width = 300;
    static constexpr Integer Height = 200;

    void SetUp() override;
    void TearDown() override;

    // Paints what is invalid now and forgets earlier draw calls first.
    void Repaint();
    void Process();

    LRESULT Send(UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
    void Key(Word VKey, TShiftState Shift = {});
    void Char(TKeyChar Ch);
    void MouseDown(Integer X, Integer Y, TShiftState Shift = {});
    void MouseMove(Integer X, Integer Y);
    void MouseUp(Integer X, Integer Y);
    void Click(Integer X, Integer Y) {
        MouseDown(X, Y);
        MouseUp(X, Y);
    }

    TForm* Form = nullptr;
    TRecordingGrid* Grid = nullptr;
};

// Whether the in-place editor types into a native line edit in this run (see GridFixture::SetUp).
bool NativeEditing();

// Messages to any window.
LRESULT SendTo(TWinControl* Control, UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);
void KeyTo(TWinControl* Control, Word VKey, TShiftState Shift = {});

}  // namespace vesk::gridtest
