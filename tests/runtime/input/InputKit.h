// Input for the grid's suites: mouse and key messages through the grid's Perform, as the input
// bridge delivers them, on a shown form with a grid over the people dataset.
#pragma once

#include <gtest/gtest.h>

#include "tests/runtime/support/GridFixture.h"

namespace vesk::test {

// The centre of a cell, in the grid's client coordinates.
TPoint CellCenter(TVeskCustomDBGrid* Grid, int Col, int Row);

void Press(TWinControl* Control, TPoint P, TShiftState Shift = {}, TMouseButton Button = mbLeft);
void Release(TWinControl* Control, TPoint P, TShiftState Shift = {}, TMouseButton Button = mbLeft);
void MoveTo(TWinControl* Control, TPoint P, TShiftState Shift = {});
void Click(TWinControl* Control, TPoint P, TShiftState Shift = {}, TMouseButton Button = mbLeft);
void DoubleClick(TWinControl* Control, TPoint P);
// WM_KEYDOWN with Shift and Ctrl held in the key state (Alt in the key data), then WM_KEYUP.
void Key(TWinControl* Control, Word VKey, TShiftState Shift = {});
void Char(TWinControl* Control, TKeyChar Ch);

// A grid over five people (ID, NAME, CITY, AMOUNT), focused, with the scripted dialog and menu
// hooks reset afterwards.
class GridInput : public ::testing::Test {
protected:
    explicit GridInput(int Rows = 5) : F(Rows) {}
    void SetUp() override;
    void TearDown() override;

    TVeskColumn* Col(int Index) { return G->GetColumns()->GetColumn(Index); }
    TPoint Title(int DataCol) { return CellCenter(G, DataCol + G->GetIndicatorOffset(), 0); }
    TPoint Cell(int DataCol, int DataRow) {
        return CellCenter(G, DataCol + G->GetIndicatorOffset(), DataRow + G->GetTitleOffset());
    }
    int RecNo() { return F.DataSet->GetRecNo(); }
    int Selected() { return G->GetBookmarks()->GetCount(); }
    // Names of the grid's columns, in order, separated by spaces.
    String ColumnOrder();

    TGridFixture F;
    TVeskDBGrid* G = F.Grid;
};

}  // namespace vesk::test
