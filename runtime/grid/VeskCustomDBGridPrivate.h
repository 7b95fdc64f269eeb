// The grid's state, kept out of the installed header: only the grid's own files (and its tests)
// include this. One struct, owned by the grid, grouped by concern; each group is plain data and
// the grid's member functions are the only code that keeps its invariants.
#pragma once

#include <memory>
#include <vector>

#include "platform/controls/Menus.h"
#include "platform/graphics/ImgList.h"
#include "runtime/grid/VeskBookmarkList.h"
#include "runtime/grid/VeskCustomDBGrid.h"
#include "runtime/grid/VeskGridDataLink.h"
#include "runtime/render/VeskGridStyle.h"

namespace vesk {

struct TVeskCustomDBGridPrivate {
    // Objects the grid owns. Columns, DataLink and GridStyle come from the grid's factories on
    // first use (so that a descendant's factories are the ones called); the rest are made by
    // the constructor. The destructor frees them in a fixed order.
    struct TOwned {
        std::unique_ptr<TVeskGridStyle> FGridStyle;
        std::unique_ptr<TImageList> FCheckBoxImages;
        std::unique_ptr<TFont> FHeaderFont;
        std::unique_ptr<TImageList> FDefaultMarkers;
        std::unique_ptr<TVeskDBGridColumns> FColumns;
        std::vector<TVeskColumn*> FShowingColumns;
        std::unique_ptr<TVeskGridDataLink> FDataLink;
        std::unique_ptr<TImageList> FDefaultIndicators;
        std::unique_ptr<TFont> FTitleFont;
        std::unique_ptr<TVeskBookmarkList> FBookmarks;
        std::shared_ptr<TBitmap> FWorkBitmap;  // this grid's share of the process-wide one
        bool FFactoriesDone = false;           // CreateColumns, CreateDataLink, CreateGridStyle have run
        bool FConstructing = true;             // the grid's own constructor runs
        bool FDestroying = false;              // the destructor runs: nothing is made again
    } Owned;

    // Components handed in by the application; cleared by free notification.
    struct TRefs {
        TImageList* FIndicatorImages = nullptr;
        TImageList* FTitleImages = nullptr;
        TImageList* FTitleMarkers = nullptr;
        TPopupMenu* FFillerPopupMenu = nullptr;
        TPopupMenu* FIndicatorPopupMenu = nullptr;
    } Refs;

    // Options and the re-entry guards of the layout protocol.
    struct TFrame {
        TVeskDBGridOptions FOptions = DefaultVeskDBGridOptions;
        int FUpdateLock = 0;
        int FLayoutLock = 0;
        int FRowCountLock = 0;
        bool FChangingTitleFonts = false;
        bool FInDataLinkLayout = false;
    } Frame;

    // What the last layout pass computed.
    struct TLayout {
        int FTitleOffset = 1;
        int FIndicatorOffset = 1;
        int FFixedCols = 0;
        int FTextLineHeight = 0;
        int FHeaderRowHeight = 0;
        int FMaxHeaderRows = 0;
        bool FRowHeightsFromLayout = false;
    } Layout;

    // Published appearance settings.
    struct TAppearance {
        bool FDefaultDrawing = true;
        TColor FFillerColor = clBtnFace;
        bool FFillerColorSet = false;
        TColor FHeaderColor = clBtnFace;
        bool FHeaderColorSet = false;
        int FFillerIndex = -7;
        bool FFillerButton = true;
        TFixedStyle FFixedStyle = fsDefault;
        TFixedTheme FFixedTheme = ftDefault;
        int FHeaderLinesCount = 1;
        int FTitleLinesCount = 1;
        int FIndicatorWidth = 11;
    } Look;

    // Rows, the vertical scroll bar and the record position.
    struct TRows {
        TScrollStyle FScrollBars = ssBoth;
        int FLinesCount = 1;
        int FLinesCountMin = 1;
        int FLinesCountMax = -1;
        int FLastRowHeight = 0;
        int FLastLeftCol = 0;
        bool FSkipErase = false;
        bool FInRowResize = false;
        int FSeqRecordCount = 0;
        int FSeqRecordNumber = 0;
        int FDrawnRecordOffset = 0;  // painted row minus the data link's real active record
        int FActiveIndicatorRow = -1;
        int FPositionLock = 0;
        String FSavedBookmark;
        int FSavedActiveRecord = 0;
        // A wheel notch under way (WheelStep): the records it moved by, and the active record
        // and the number of buffered records before it; -1 while no notch runs.
        int FWheelMoved = 0;
        int FWheelActive = -1;
        int FWheelRecords = -1;
    } Rows;

    // Stretching of the columns to the client width.
    struct TStretch {
        bool FStretchMode = false;
        int FStretchWidthMax = -1;
        int FStretchWidthMin = -1;
        bool FStretchActive = false;
        bool FStretching = false;
        int FStretchFreeWidth = 0;
        int FStretchFreeBase = 0;
    } Stretch;

    // The master grid this one follows, and the grid that follows this one.
    struct TMaster {
        TVeskCustomDBGrid* FMasterGrid = nullptr;
        TVeskCustomDBGrid* FManageGrid = nullptr;
        bool FSynchronizing = false;
    } Master;

    // The data cell being painted (read by its events) and the switched text orientation.
    struct TPaint {
        bool FCellHighlight = false;
        TSelections FCellSelections;
        Integer FSwitchedTextFlags = 0;
    } Paint;

    // Title buttons: a press tracked with the mouse, and the hot title under the pointer.
    struct TTitleButtons {
        TVeskColumn* FPressedColumn = nullptr;  // nullptr with a press: the indicator's title
        TVeskColumn* FHotColumn = nullptr;
        int FPressedCol = -1;  // raw column of the press
        TPoint FTrackPoint;
        bool FTracking = false;
        bool FButtonPressed = false;  // the pointer is over the pressed title
        bool FHotButton = false;
    } Buttons;

    // Mouse dragging, keyboard selection, the editor and the input method.
    struct TInput {
        TVeskColumn* FDragColumn = nullptr;
        bool FDragRows = false;
        bool FKeySelecting = false;
        bool FEscapePressed = false;
        bool FInColExit = false;
        bool FReadOnly = false;
        String FEditText;
        String FSelectionAnchor;
        String FGridImeName;
        TImeMode FGridImeMode = imDontCare;
    } Input;

    // Hints and tooltips.
    struct THints {
        TVeskHintOptions FHintOptions = DefaultVeskHintOptions;
        THintPause FHintPauseKind = hpNone;
        String FGridHint;
        String FFillerHint;
        String FIndicatorHint;
    } Hints;

    // The order bracket: nesting count and the order text at its start.
    struct TOrder {
        String FOrderFieldsText;
        String FOrderSnapshot;
        int FOrderUpdateCount = 0;
    } Order;
};

// Moves the data link's active record to a painted row for the scope, with DrawnRecordOffset
// set so that record numbers refer to that row; both are restored afterwards.
class TDrawnRecordGuard {
public:
    TDrawnRecordGuard(TVeskCustomDBGrid* Grid, int DataRow)
        : FGrid(Grid), FOldActive(Grid->GetDataLink()->GetActiveRecord()) {
        FGrid->GetDataLink()->SetActiveRecord(DataRow);
        FGrid->GetPrivate()->Rows.FDrawnRecordOffset = DataRow - FOldActive;
    }
    // The data link's active record before the move: the current record.
    int GetRealActiveRecord() const { return FOldActive; }
    TDrawnRecordGuard(const TDrawnRecordGuard&) = delete;
    TDrawnRecordGuard& operator=(const TDrawnRecordGuard&) = delete;
    ~TDrawnRecordGuard() {
        FGrid->GetDataLink()->SetActiveRecord(FOldActive);
        FGrid->GetPrivate()->Rows.FDrawnRecordOffset = 0;
    }

private:
    TVeskCustomDBGrid* FGrid;
    int FOldActive;
};

}  // namespace vesk
