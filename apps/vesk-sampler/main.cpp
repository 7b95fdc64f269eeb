// vesk-sampler: a form with a few custom-drawn controls on the platform layer, in a real window.
//
//   vesk-sampler                       shows the form
//   vesk-sampler --screenshot out.png  renders the same form offscreen into a PNG
//   vesk-sampler --controls [--screenshot out.png]  the standard controls instead
//   vesk-sampler --dialog [--screenshot out.png]    a dialog built from its form resource
//
// The colour grid scrolls its pixels with ScrollWindowEx, repaints only what was uncovered,
// shows a hint per cell and has a pop-up menu; the pads capture the mouse while pressed.
#include <cstdlib>
#include <cstring>

#include "apps/vesk-sampler/ControlsPage.h"
#include "apps/vesk-sampler/SampleDialog.h"
#include "platform/Platform.h"

using namespace vesk;

namespace {

// Rows of coloured cells with a window scroll bar; one cell can be selected.
class TColorGrid : public TCustomControl {
public:
    // Cell size in pixels. Painting, hit testing and scrolling all derive from these two, and a
    // scroll moves by whole rows.
    static constexpr Integer RowHeight = 24;
    static constexpr Integer ColWidth = 48;
    static constexpr Integer Rows = 60;
    static constexpr Integer Cols = 8;
    // Grows with each cell drawn, so a cell painted twice counts twice. It shows how little is
    // redrawn after a scroll.
    int Painted = 0;  // cells painted, for the status line
    TNotifyEvent OnSelect;

    explicit TColorGrid(TComponent* AOwner) : TCustomControl(AOwner) {
        SetTabStop(true);
        SetShowHint(true);
        SetColor(clWindow);
    }
    TPoint GetSelected() const { return FSelected; }
    Integer GetTopRow() const { return FTop; }
    // Cells are TPoint with X as column and Y as row, both from 0. The old cell is invalidated
    // before FSelected changes, or its highlight would stay on screen. OnSelect fires only on a
    // real change, and the cell is not range-checked here, so callers pass a valid one.
    void Select(TPoint cell) {
        if (cell == FSelected) return;
        InvalidateCell(FSelected);
        FSelected = cell;
        InvalidateCell(FSelected);
        if (OnSelect) OnSelect(this);
    }
    // Moves by a relative number of rows and clamps the result, so callers may ask for too much:
    // ScrollBy(Rows) goes to the end and ScrollBy(-Rows) to the top. With 12 whole rows visible
    // the last top row is 60 - 12 = 48.
    void ScrollBy(Integer rows) {
        const Integer visible = GetClientHeight() / RowHeight;
        const Integer top = std::clamp(FTop + rows, 0, std::max(0, Rows - visible));
        if (top == FTop) return;
        // Content moves against the scroll direction: going from top row 0 to 3 gives -72, which
        // shifts the pixels up.
        const Integer dy = (FTop - top) * RowHeight;
        // FTop has to change before the repaint, because Paint places cells by it. SW_INVALIDATE
        // marks the uncovered strip and Update paints it at once, so fast scrolling leaves no
        // gaps.
        FTop = top;
        ScrollWindowEx(GetHandle(), 0, dy, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
        UpdateScrollBar();
        Update();
    }

protected:
    // The base class fills the parameters first. The two styles are added to its values, while the
    // class style replaces what it set.
    void CreateParams(TCreateParams& p) override {
        TCustomControl::CreateParams(p);
        p.Style |= WS_VSCROLL;
        p.ExStyle |= WS_EX_CLIENTEDGE;
        p.WindowClassStyle = CS_DBLCLKS;  // resizing repaints only what it uncovers
    }
    // The scroll bar belongs to the window, so its range can be set only once the handle exists,
    // and again whenever the window is created anew.
    void CreateWnd() override {
        TCustomControl::CreateWnd();
        UpdateScrollBar();
    }
    void Dispatch(TMessage& m) override {
        switch (m.Msg) {
        case WM_VSCROLL: WMVScroll(m); return;
        case WM_SIZE:
            TCustomControl::Dispatch(m);
            // The page size comes from the client height, so it is worked out after the base class
            // has handled the new size.
            UpdateScrollBar();
            return;
        case CM_HINTSHOW: {
            THintInfo* info = TCMHintShow(m).HintInfo();
            const TPoint cell = CellAt(info->CursorPos);
            // Limiting the hint to the cell's rectangle makes it end when the mouse leaves that
            // cell, so the next cell gets its own text.
            info->CursorRect = CellRect(cell);
            info->HintStr = Format("Row %d, column %d", cell.Y + 1, cell.X + 1);
            m.Result = 0;
            return;
        }
        default: TCustomControl::Dispatch(m);
        }
    }
    // Starts at the top visible row and skips cells outside the clip rectangle, so after a scroll
    // only the uncovered rows are drawn and counted.
    void Paint() override {
        TCanvas* c = GetCanvas();
        const TRect clip = c->GetClipRect();
        for (Integer r = FTop; r < Rows; ++r) {
            for (Integer col = 0; col < Cols; ++col) {
                const TRect cell = CellRect({col, r});
                TRect visible;
                if (!IntersectRect(visible, cell, clip)) continue;
                ++Painted;
                const bool sel = FSelected == TPoint(col, r);
                c->GetBrush()->SetColor(sel ? clHighlight : CellColor(col, r));
                c->FillRect(cell);
                c->GetPen()->SetColor(clBtnShadow);
                c->MoveTo(cell.Left, cell.Bottom - 1);
                c->LineTo(cell.Right - 1, cell.Bottom - 1);
                // The pen draws the bottom and right edges only; neighbouring cells supply the
                // other two. A line leaves out its end point, so it aims one pixel above the cell
                // to include the top one.
                c->LineTo(cell.Right - 1, cell.Top - 1);
                c->GetFont()->SetColor(sel ? clHighlightText : clWindowText);
                c->GetBrush()->SetStyle(bsClear);
                TRect t = cell;
                // Numbers run from 1 along the rows: column 3 of row 4 shows 4 * 8 + 3 + 1 = 36.
                DrawText(c->GetHandle(), IntToStr(r * Cols + col + 1), t, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
            }
        }
        // The strip to the right of the last column belongs to no cell and is filled separately.
        TRect rest(Cols * ColWidth, 0, GetClientWidth(), GetClientHeight());
        c->GetBrush()->SetColor(clWindow);
        c->FillRect(rest);
    }
    // Taking the focus makes the arrow keys work after a click. CellAt can answer a cell beyond
    // the last column or row, so such clicks are dropped before Select.
    void MouseDown(TMouseButton b, TShiftState s, Integer x, Integer y) override {
        SetFocus();
        if (b == mbLeft) {
            const TPoint cell = CellAt({x, y});
            if (cell.X < Cols && cell.Y < Rows) Select(cell);
        }
        TCustomControl::MouseDown(b, s, x, y);
    }
    bool DoMouseWheelDown(TShiftState, TPoint) override {
        ScrollBy(3);
        return true;
    }
    bool DoMouseWheelUp(TShiftState, TPoint) override {
        ScrollBy(-3);
        return true;
    }
    // Arrow keys stop at the edges instead of wrapping, and other keys go to the base class. The
    // scroll check runs even if the selection did not change, so a selected row that was scrolled
    // out of view comes back.
    void KeyDown(Word& key, TShiftState s) override {
        TPoint c = FSelected;
        switch (key) {
        case VK_UP: c.Y = std::max(0, c.Y - 1); break;
        case VK_DOWN: c.Y = std::min(Rows - 1, c.Y + 1); break;
        case VK_LEFT: c.X = std::max(0, c.X - 1); break;
        case VK_RIGHT: c.X = std::min(Cols - 1, c.X + 1); break;
        default: TCustomControl::KeyDown(key, s); return;
        }
        Select(c);
        const Integer visible = GetClientHeight() / RowHeight;
        if (c.Y < FTop) ScrollBy(c.Y - FTop);
        else if (c.Y >= FTop + visible) ScrollBy(c.Y - FTop - visible + 1);
    }

private:
    // The remainders keep each channel within a byte and light enough for dark text; column 3, row
    // 4 gives 221, 235, 228.
    static TColor CellColor(Integer col, Integer row) {
        return RGB(Byte(200 + (col * 7) % 55), Byte(215 + (row * 5) % 40), Byte(235 - (col + row) % 30));
    }
    // Client coordinates, relative to the top row, so a rectangle is valid only until the next
    // scroll. With top row 2, cell 3, 4 starts at 144, 48.
    TRect CellRect(TPoint cell) const {
        return Bounds(cell.X * ColWidth, (cell.Y - FTop) * RowHeight, ColWidth, RowHeight);
    }
    // Inverse of CellRect: with top row 2, the point 150, 50 gives column 3, row 4. It does not
    // limit the result to existing cells.
    TPoint CellAt(TPoint p) const { return {p.X / ColWidth, FTop + p.Y / RowHeight}; }
    void InvalidateCell(TPoint cell) {
        if (!HandleAllocated()) return;
        const TRect r = CellRect(cell);
        InvalidateRect(GetHandle(), &r, false);
    }
    // Range and page are in rows. A scroll bar's highest position is nMax - nPage + 1, so 12
    // visible rows give 59 - 12 + 1 = 48, the same limit ScrollBy uses.
    void UpdateScrollBar() {
        if (!HandleAllocated()) return;
        TScrollInfo si;
        si.fMask = SIF_ALL;
        si.nMin = 0;
        si.nMax = Rows - 1;
        si.nPage = static_cast<UINT>(std::max(1, GetClientHeight() / RowHeight));
        si.nPos = FTop;
        SetScrollInfo(GetHandle(), SB_VERT, si, true);
    }
    void WMVScroll(TMessage& m) {
        const Integer page = std::max(1, GetClientHeight() / RowHeight);
        TScrollInfo si;
        si.fMask = SIF_TRACKPOS;
        GetScrollInfo(GetHandle(), SB_VERT, si);
        switch (TWMScroll(m).ScrollCode()) {
        case SB_LINEUP: ScrollBy(-1); break;
        case SB_LINEDOWN: ScrollBy(1); break;
        case SB_PAGEUP: ScrollBy(-page); break;
        case SB_PAGEDOWN: ScrollBy(page); break;
        case SB_TOP: ScrollBy(-Rows); break;
        case SB_BOTTOM: ScrollBy(Rows); break;
        case SB_THUMBTRACK:
        // ScrollBy takes a difference, so the thumb's absolute position is turned into one:
        // position 20 with top row 12 scrolls by 8. Handling SB_THUMBTRACK makes the grid follow
        // the drag.
        case SB_THUMBPOSITION: ScrollBy(si.nTrackPos - FTop); break;
        default: break;
        }
    }

    Integer FTop = 0;
    TPoint FSelected{0, 0};
};

// A push button drawn by hand: raised, sunken while pressed with the mouse inside.
class TPad : public TCustomControl {
public:
    explicit TPad(TComponent* AOwner) : TCustomControl(AOwner) { SetColor(clBtnFace); }

protected:
    void Paint() override {
        TCanvas* c = GetCanvas();
        TRect r = GetClientRect();
        DrawEdge(c->GetHandle(), r, FDown ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_ADJUST);
        c->GetBrush()->SetStyle(bsClear);
        c->GetFont()->SetColor(clBtnText);
        // Shifting the caption by a pixel along with the sunken edge makes the pad look pushed in.
        if (FDown) r.Offset(1, 1);
        DrawText(c->GetHandle(), GetCaption(), r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    }
    void MouseDown(TMouseButton b, TShiftState s, Integer x, Integer y) override {
        if (b == mbLeft) SetDown(true);
        TCustomControl::MouseDown(b, s, x, y);
    }
    // While the press holds the capture, moves arrive from outside the pad too, so it rises when
    // the mouse leaves and sinks again when it returns.
    void MouseMove(TShiftState s, Integer x, Integer y) override {
        if (GetMouseCapture()) SetDown(GetClientRect().Contains({x, y}));
        TCustomControl::MouseMove(s, x, y);
    }
    void MouseUp(TMouseButton b, TShiftState s, Integer x, Integer y) override {
        SetDown(false);
        TCustomControl::MouseUp(b, s, x, y);
    }
    void Dispatch(TMessage& m) override {
        // The system can cancel a press without a mouse-up, for instance when a modal window
        // opens; without this the pad would stay sunken.
        if (m.Msg == WM_CANCELMODE) SetDown(false);
        TCustomControl::Dispatch(m);
    }

private:
    // Repaints only on a change, since MouseMove calls this for every move during a press.
    void SetDown(bool v) {
        if (FDown == v) return;
        FDown = v;
        Repaint();
    }
    bool FDown = false;
};

// A line of text with no window of its own.
class TCaptionLine : public TGraphicControl {
public:
    explicit TCaptionLine(TComponent* AOwner) : TGraphicControl(AOwner) { SetColor(clBtnFace); }

protected:
    void Paint() override {
        TCanvas* c = GetCanvas();
        c->GetBrush()->SetColor(GetColor());
        c->FillRect(GetClientRect());
        c->GetFont()->Assign(GetFont());
        TRect r = GetClientRect();
        r.Left += 8;
        DrawText(c->GetHandle(), GetCaption(), r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    }
    void Dispatch(TMessage& m) override {
        TGraphicControl::Dispatch(m);
        // With no window of its own to repaint it, the line must ask for a new paint when its
        // caption changes, or ShowStatus would have no visible effect.
        if (m.Msg == CM_TEXTCHANGED) Invalidate();
    }
};

// Holds plain pointers: Application owns the form, and the form owns the controls. The handlers
// capture this, so the struct must stay at its address for as long as they can fire.
struct TSamplerForm {
    TForm* Form;
    TColorGrid* Grid;
    TCaptionLine* Status;
    int Clicks = 0;

    TSamplerForm() {
        Form = new TForm(Application);
        Form->SetCaption("Vesk sampler");
        Form->SetBounds(120, 80, 460, 420);
        Form->SetShowHint(true);

        auto* title = new TCaptionLine(Form);
        title->SetParent(Form);
        title->SetHeight(32);
        title->SetAlign(alTop);
        title->GetFont()->SetHeight(-16);
        title->GetFont()->SetStyle({fsBold});
        title->SetCaption("Custom-drawn controls");

        auto* bottom = new TCustomControl(Form);
        bottom->SetParent(Form);
        bottom->SetHeight(44);
        bottom->SetAlign(alBottom);
        bottom->SetColor(clBtnFace);

        Status = new TCaptionLine(Form);
        // The parent decides where a control appears, the owner who frees it: this line sits on
        // the bottom panel but is owned by the form.
        Status->SetParent(bottom);
        Status->SetBounds(200, 8, 240, 28);
        Status->SetAnchors({akLeft, akTop, akRight});

        auto* more = new TPad(Form);
        more->SetParent(bottom);
        more->SetBounds(8, 8, 88, 28);
        more->SetCaption("Page down");
        auto* back = new TPad(Form);
        back->SetParent(bottom);
        back->SetBounds(104, 8, 88, 28);
        back->SetCaption("Top");

        Grid = new TColorGrid(Form);
        Grid->SetParent(Form);
        // Takes the space left between the title and the bottom panel, so the grid's height
        // follows the form's.
        Grid->SetAlign(alClient);

        auto* menu = new TPopupMenu(Form);
        auto* first = new TMenuItem(menu);
        first->SetCaption("Select the first cell");
        first->OnClick = [this](TObject*) { Grid->Select({0, 0}); };
        menu->GetItems()->Add(first);
        auto* last = new TMenuItem(menu);
        last->SetCaption("Go to the bottom");
        // Scrolls without moving the selection, unlike the first menu item, which selects without
        // scrolling.
        last->OnClick = [this](TObject*) { Grid->ScrollBy(TColorGrid::Rows); };
        menu->GetItems()->Add(last);
        Grid->SetPopupMenu(menu);

        more->OnClick = [this](TObject*) {
            ++Clicks;
            Grid->ScrollBy(Grid->GetClientHeight() / TColorGrid::RowHeight);
        };
        back->OnClick = [this](TObject*) {
            ++Clicks;
            Grid->ScrollBy(-TColorGrid::Rows);
        };
        Grid->OnSelect = [this](TObject*) { ShowStatus(); };
        // OnSelect fires only on a change, so the starting status text has to be written here.
        // Focusing the grid lets the arrow keys work at once.
        Form->OnShow = [this](TObject*) {
            Form->SetActiveControl(Grid);
            ShowStatus();
        };
    }
    void ShowStatus() {
        const TPoint s = Grid->GetSelected();
        Status->SetCaption(Format("Cell %d, %d  top row %d  clicks %d", s.Y + 1, s.X + 1, Grid->GetTopRow() + 1, Clicks));
    }
};

}  // namespace

int main(int argc, char** argv) {
    const char* shot = nullptr;
    bool controls = false;
    bool dialog = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--screenshot") == 0 && i + 1 < argc) shot = argv[i + 1];
        if (std::strcmp(argv[i], "--controls") == 0) controls = true;
        if (std::strcmp(argv[i], "--dialog") == 0) dialog = true;
    }
    // Qt reads this variable when its application object is created, so it must be set before
    // Initialize. The last argument overrides a value already in the environment.
    if (shot) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Application->Initialize(argc, argv);
    // With both switches given, the controls page wins.
    if (controls) return sampler::RunControlsPage(shot);
    if (dialog) return sampler::RunSampleDialog(shot);
    TSamplerForm sampler;
    Application->SetMainForm(sampler.Form);
    if (!shot) {
        sampler.Form->Show();
        return Application->Run();
    }
    sampler.Form->Show();
    // The form gets its first layout and paint before the scroll, so that ScrollBy works with the
    // real client height and moves pixels already drawn.
    Application->ProcessMessages();
    sampler.Grid->ScrollBy(2);
    // Column 3, row 4 is still in view with the top row at 2, so the picture shows a scrolled grid
    // with cell 36 highlighted.
    sampler.Grid->Select({3, 4});
    Application->ProcessMessages();
    TBitmap bitmap;
    bitmap.SetImage(CaptureWindowImage(sampler.Form->GetHandle()));
    bitmap.SaveToFile(shot);
    std::printf("%s: %dx%d, %d cells painted\n", shot, bitmap.GetWidth(), bitmap.GetHeight(), sampler.Grid->Painted);
    return 0;
}
