// Hints and tooltips of the grid.
//
// CMHintShow (CM_HINTSHOW from the application's hint cycle)
//   → title stage: TitleHint (filler, title caption, header rows) → CellHint
//   → tooltip stage: Tooltip (GetCellText → TVeskHintWindow::CalcHintRect, placement over the
//     cell, shown only when the text is cut)
//   → data stage: DataHint (indicator, data cells) → CellHint
//   → none of them: the grid's own hint
// CMHintShowPause (CM_HINTSHOWPAUSE): the pause the last decision asked for.
// CMMouseLeave (input/GridMouse.cpp) puts GridHint back. The in-place editor's hint is in
// input/DBGridInplaceEdit.cpp and calls CellHint too.
// TVeskHintWindow: the tooltip window, drawing the cell text in the column's font and alignment.
#include <algorithm>
#include <climits>
#include <memory>

#include "platform/controls/Forms.h"
#include "platform/graphics/GdiUtils.h"
#include "platform/rtl/ScopeExit.h"
#include "runtime/grid/VeskCustomDBGrid.h"
#include "runtime/render/DrawRoutines.h"

namespace vesk {

// What a tooltip hands to its window: the look of the cell whose text it shows.
struct TTooltipHintData {
    TFont* Font = nullptr;  // the column's font, not owned
    TAlignment Alignment = taLeftJustify;
    bool WordWrap = false;
    bool RightToLeft = false;
};

namespace {
// One record for every grid: the hint window reads it only while its tooltip is up, and all hint
// handling runs on the user-interface thread.
TTooltipHintData TooltipHintData;

Cardinal AlignmentFlag(TAlignment A) {
    switch (A) {
    case taRightJustify: return DT_RIGHT;
    case taCenter: return DT_CENTER;
    default: return DT_LEFT;
    }
}
}  // namespace

class TVeskHintWindow : public THintWindow {
    VESK_CLASS(TVeskHintWindow, THintWindow)
public:
    explicit TVeskHintWindow(TComponent* AOwner) : THintWindow(AOwner), FTextFont(std::make_unique<TFont>()) {}
    TAlignment GetAlignment() const { return FAlignment; }
    bool GetWordWrap() const { return FWordWrap; }

    TRect CalcHintRect(Integer MaxWidth, const String& AHint, void* AData) override {
        FTextFont->Assign(GetFont());
        FAlignment = taLeftJustify;
        FWordWrap = false;
        if (auto* data = static_cast<TTooltipHintData*>(AData)) {
            if (data->RightToLeft) SetBiDiMode(bdRightToLeftReadingOnly);
            if (data->Font) FTextFont->Assign(data->Font);
            FAlignment = data->Alignment;
            FWordWrap = data->WordWrap;
        }
        TCanvas* canvas = GetCanvas();
        canvas->SetFont(FTextFont.get());
        const Cardinal flags =
            AlignmentFlag(FAlignment) | DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DrawTextBiDiModeFlagsReadingOnly();
        // No tooltip is wider than the screen's work area; words longer than that are broken.
        Integer w = std::min(MaxWidth, std::max(1, Screen->GetWorkAreaWidth() - 8));
        FBreakWidth = w;
        TRect r;
        String text = AHint;
        if (FWordWrap) {
            // An odd width centres the text on a whole pixel.
            if (FAlignment == taCenter && w % 2 == 0) ++w;
            r = TRect(0, 0, w + 2, 0);
            WrapTextAtSpaces(text, canvas, w + 2, -1);
            BreakLongWords(text, canvas, FBreakWidth);
            DrawText(canvas->GetHandle(), text, r, flags);
            if (w >= r.Right || (r.Right <= w + 2 && CountTextLines(text) > 1)) r.Right = w;
        } else {
            r = TRect(0, 0, w, 0);
            BreakLongWords(text, canvas, FBreakWidth);
            DrawText(canvas->GetHandle(), text, r, flags);
            if (FAlignment == taCenter && r.Right % 2 == 0) ++r.Right;
        }
        r.Right += 6;
        r.Bottom += 2;
        return r;
    }

protected:
    void Paint() override {
        TRect r = GetClientRect();
        switch (FAlignment) {
        case taLeftJustify: r.Left += 2; break;
        case taRightJustify: r.Right -= 2; break;
        case taCenter: r.Left += 1; r.Right -= 1; break;
        }
        r.Top += 2;
        TCanvas* canvas = GetCanvas();
        canvas->SetFont(FTextFont.get());
        canvas->GetFont()->SetColor(clInfoText);
        String text = GetCaption();
        if (FWordWrap) WrapTextAtSpaces(text, canvas, r.Width(), -1);
        BreakLongWords(text, canvas, FBreakWidth);
        DrawText(canvas->GetHandle(), text, r,
                 AlignmentFlag(FAlignment) | DT_WORDBREAK | DT_NOPREFIX | DrawTextBiDiModeFlagsReadingOnly());
    }

private:
    TAlignment FAlignment = taLeftJustify;
    bool FWordWrap = false;
    Integer FBreakWidth = 0;  // where CalcHintRect broke long words; 0 before it ran
    // A copy of the column's font: a repaint may come after the column has changed its own.
    std::unique_ptr<TFont> FTextFont;
};

VESK_IMPLEMENT_CLASS(TVeskHintWindow);

namespace {
// Fills Info for the tooltip of a data cell (Q, client coordinates) whose text is in
// Info.HintStr; true when it is to be shown.
bool Tooltip(TVeskCustomDBGrid* Grid, THintInfo& Info, TVeskColumn* Column, const TRect& q) {
    const TVeskHintOptions hints = Grid->GetHintOptions();
    TField* field = Column->GetField();
    const bool fixedWidth =
        Column->GetToolTipsWidth() == ttFixedWidth ||
        (field && field->GetDataType() == ftMemo && (Column->GetShowBlob() || static_cast<bool>(field->OnGetText)));
    TooltipHintData.WordWrap = fixedWidth;
    const TAlignment alignment = Column->GetAlignment();
    const int margin = alignment == taLeftJustify ? 2 : alignment == taRightJustify ? 3 : 0;
    if (fixedWidth || (Column->GetWordWrap() && Grid->GetLinesCount() > 1))
        Info.HintMaxWidth = std::max(1, Column->GetWidth() - (fixedWidth ? margin + 2 : 0));
    else
        Info.HintMaxWidth = Screen->GetWidth() - 6;
    TooltipHintData.Font = Column->GetFont();
    TAlignment shown = alignment;
    if (Grid->UseRightToLeftAlignment() && Grid->UseRightToLeftAlignmentForField(field, alignment) && !Column->GetSuppressRTL())
        ChangeBiDiModeAlignment(shown);
    TooltipHintData.Alignment = shown;
    TooltipHintData.RightToLeft = Grid->IsRightToLeft();
    Info.HintData = &TooltipHintData;

    TRect r;
    {
        auto* measure = new TVeskHintWindow(Application);
        ScopeExit release([measure] { measure->Free(); });
        r = measure->CalcHintRect(Info.HintMaxWidth, Info.HintStr, &TooltipHintData);
    }
    Info.HintWindowClass = TVeskHintWindow::StaticClass();

    switch (shown) {
    case taLeftJustify: r.Offset(q.Left, 0); break;
    case taRightJustify: r.Offset(q.Right - r.Right + 1, 0); break;
    case taCenter:
        r.Offset((q.Right - q.Left) / 2 + q.Left - r.Right / 2 + 1 - (Grid->UseRightToLeftAlignment() ? 1 : 0), 0);
        break;
    }
    r.Offset(0, q.Top);
    const int slack = std::max(0, q.Height() - r.Height() - 2);
    switch (Column->GetVAlignment()) {
    case tvBottomJustify: r.Offset(0, slack); break;
    case tvCenter: r.Offset(0, slack / 2); break;
    default: break;
    }
    r.Offset(-1, -1);
    Info.HintPos = Grid->ClientToScreen(r.TopLeft());
    Info.CursorRect = q;
    Info.CursorRect.Right += Grid->GetColLineWidth();
    Info.CursorRect.Bottom += Grid->GetRowLineWidth();
    Info.HideTimeout =
        hints.Contains(hoKeepShowToolTips) ? INT_MAX : 2 * Application->GetHintHidePause();

    if (hints.Contains(hoAlwaysShowToolTips)) return true;
    const bool cutAcross = margin + (r.Width() - q.Width() - 6) > (alignment == taCenter ? 1 : 0);
    const bool cutDown = Grid->GetRowLineWidth() + (r.Height() - q.Height() + 1) > 0;
    return cutAcross || cutDown;
}
}  // namespace

void TVeskCustomDBGrid::SetHint(const String& Value) {
    FGridHint = Value;
    TControl::SetHint(Value);
}

void TVeskCustomDBGrid::CellHint(TVeskColumn* Column, int Index, THintCell HintCell, String& HintStr) {
    if (!OnCellHint) return;
    try {
        OnCellHint(this, Column, Index, HintCell, HintStr);
    } catch (...) {
        // a handler that fails leaves no half-made hint behind
        HintStr.clear();
    }
}

void TVeskCustomDBGrid::CMHintShowPause(TMessage& Message) {
    Integer* pause = TCMHintShowPause(Message).Pause();
    if (!pause) return;
    if (FHintPauseKind == 1) *pause = Application->GetHintShortPause();
    else if (FHintPauseKind == 2) *pause = Application->GetHintPause();
}

String TVeskCustomDBGrid::GetCellText(int DataRow, TVeskColumn* Column) {
    if (!Column || !LinkIsActive()) return {};
    TField* field = Column->GetField();
    if (!field || DataRow < 0 || DataRow >= FDataLink->GetRecordCount()) return {};
    const int oldActive = FDataLink->GetActiveRecord();
    FDataLink->SetActiveRecord(DataRow);
    FDrawnRecordOffset = DataRow - oldActive;
    ScopeExit restore([this, oldActive] {
        FDataLink->SetActiveRecord(oldActive);
        FDrawnRecordOffset = 0;
    });
    const TFieldType type = field->GetDataType();
    if (Column->GetShowBlob() && type == ftMemo) return ColGetText(Column, field->GetAsString(), tkDisplay);
    if (Column->GetShowBlob() && type == ftGraphic) return {};
    if ((!Column->GetCheckBox() && !Column->GetImages()) || Column->GetWallpaper())
        return ColGetText(Column, field->GetDisplayText(), tkDisplay);
    return {};
}

void TVeskCustomDBGrid::CMHintShow(TMessage& Message) {
    THintInfo* info = TCMHintShow(Message).HintInfo();
    if (!info) return;
    info->HintStr = FGridHint;
    const TGridCoord cell = MouseCoord(info->CursorPos.X, info->CursorPos.Y);
    const int titleHeight = GetTitleHeight();
    const bool onCell = cell.X >= 0 && cell.Y >= 0;
    auto columnAt = [this](int RawCol) -> TVeskColumn* {
        const int data = RawToDataColumn(RawCol);
        return data >= 0 && data < FColumns->GetCount() ? FColumns->GetColumn(data) : nullptr;
    };
    auto withLines = [this](TRect r) {
        r.Right += GetColLineWidth();
        r.Bottom += GetRowLineWidth();
        return r;
    };
    // Shows the area's hint in a window or only puts it into the control's hint text.
    auto finish = [this, &Message, info](const String& Text, bool Show) {
        Message.Result = Show ? 0 : 1;
        FHintPauseKind = Show ? 2 : 1;
        info->HintStr = Text;
        TControl::SetHint(Text);
    };

    bool ran = false;
    bool goOn = true;
    if (FOptions.Contains(dgTitles) && FHintOptions.Contains(hoTitleHints)) {
        ran = true;
        FHintPauseKind = 2;
        Message.Result = 0;
        goOn = false;
        if (onCell && cell.X >= 0 && cell.Y < FTitleOffset) {
            info->CursorRect = withLines(CellRect(cell.X, cell.Y));
            TVeskColumn* column = nullptr;
            int index = 0;
            THintCell hintCell;
            String text;
            if (cell.X < FIndicatorOffset) {
                hintCell = hcFiller;
                text = FFillerHint;
            } else {
                hintCell = hcTitle;
                // The area is the title as drawn: an expanded parent has no cell of its own
                // and its title spans its children, so start from the column under the mouse.
                const TGridCoord drawn = TCustomGrid::MouseCoord(info->CursorPos.X, info->CursorPos.Y);
                if (TVeskColumn* under = columnAt(drawn.X)) {
                    TRect titleRect = CalcTitleRect(under, cell.Y, column);
                    // the last column may reach past the client area, as its cell does not
                    IntersectRect(titleRect, titleRect, GetClientRect());
                    if (column && !titleRect.IsEmpty()) info->CursorRect = withLines(titleRect);
                }
                if (column) {
                    TVeskColumnTitle* title = column->GetTitle();
                    if (FOptions.Contains(dgTitleHeaders)) {
                        index = HeaderRow(info->CursorPos.Y, column);
                        if (index >= 0) {
                            hintCell = hcHeader;
                            TRect visible;
                            HeaderRect(column, index, info->CursorRect, visible);
                            info->CursorRect = visible;
                            text = title->GetHeaderHintRows(index);
                            if (text.empty()) text = title->GetHeaderRows(index);
                        } else {
                            info->CursorRect.Top += title->GetHeaderRowCount() * FHeaderRowHeight;
                        }
                    }
                    if (hintCell == hcTitle) {
                        text = title->GetHint();
                        if (text.empty()) text = title->GetCaption();
                    }
                }
            }
            CellHint(column, index, hintCell, text);
            finish(text, FHintOptions.Contains(hoShowTitleHints));
            return;
        }
        if (info->CursorPos.Y < titleHeight) {
            Message.Result = 1;
            return;
        }
        if (FHintOptions.Contains(hoShowToolTips) || FHintOptions.Contains(hoDataHints)) {
            goOn = true;
        } else {
            info->CursorRect.Top = titleHeight;
            return;
        }
    }

    if (FHintOptions.Contains(hoShowToolTips)) {
        ran = true;
        FHintPauseKind = 1;
        Message.Result = 0;
        goOn = FHintOptions.Contains(hoDataHints);
        if (onCell && cell.X >= FIndicatorOffset && cell.Y >= FTitleOffset) {
            Message.Result = 1;
            TVeskColumn* column = columnAt(cell.X);
            if (column && column->GetToolTips()) {
                goOn = false;
                const String text = GetCellText(cell.Y - FTitleOffset, column);
                info->HintStr = text;
                if (!text.empty()) Message.Result = Tooltip(this, *info, column, CellRect(cell.X, cell.Y)) ? 0 : 1;
            }
        } else if (info->CursorPos.Y >= titleHeight) {
            Message.Result = 1;
        } else if (!goOn) {
            info->CursorRect.Bottom = titleHeight;
        }
        if (!goOn) return;
    }

    if (FHintOptions.Contains(hoDataHints)) {
        ran = true;
        FHintPauseKind = 2;
        Message.Result = 0;
        if (onCell && cell.Y >= FTitleOffset) {
            info->CursorRect = withLines(CellRect(cell.X, cell.Y));
            TVeskColumn* column = nullptr;
            THintCell hintCell;
            String text;
            if (cell.X < FIndicatorOffset) {
                hintCell = hcIndicator;
                text = FIndicatorHint;
            } else {
                hintCell = hcData;
                column = columnAt(cell.X);
                if (column) {
                    text = column->GetHint();
                    if (text.empty()) text = GetCellText(cell.Y - FTitleOffset, column);
                }
            }
            CellHint(column, 0, hintCell, text);
            finish(text, FHintOptions.Contains(hoShowDataHints));
        } else if (info->CursorPos.Y >= titleHeight) {
            Message.Result = 1;
        } else {
            info->CursorRect.Bottom = titleHeight;
        }
        return;
    }

    if (!ran) {
        TControl::SetHint(FGridHint);
        FHintPauseKind = 0;
        Message.Result = 0;
    }
}

}  // namespace vesk
