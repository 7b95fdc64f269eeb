// A string grid in a form: a small program to try the platform grid by hand.
//   vesk-gridsampler            shows the form until it is closed
//   vesk-gridsampler --png F    renders the form into the PNG file F and ends
#include <cstring>

#include "platform/Platform.h"
#include "platform/controls/Forms.h"
#include "platform/grids/Grids.h"

using namespace vesk;

namespace {

const char* const kNames[] = {"Ann", "Bob", "Cleo", "Dan", "Eve", "Finn", "Gus", "Hana", "Ivo", "Jo"};
const char* const kCities[] = {"Oslo", "Lima", "Pune", "Kyiv", "Nice", "Bern"};

// The city column picks from a list, the note column has an ellipsis button.
class TSamplerGrid : public TStringGrid {
public:
    using TStringGrid::TStringGrid;

protected:
    TEditStyle GetEditStyle(Integer ACol, Integer) override {
        return ACol == 2 ? esPickList : ACol == 6 ? esEllipsis : esSimple;
    }
    TInplaceEdit* CreateEditor() override {
        auto* editor = new TInplaceEditList(this);
        editor->OnGetPickListItems = [](Integer, Integer, TStrings* Items) {
            for (const char* city : kCities) Items->Add(city);
        };
        editor->OnEditButtonClick = [this](TObject*) {
            SetCells(GetCol(), GetRow(), GetCells(GetCol(), GetRow()).empty() ? "checked" : "");
        };
        return editor;
    }
};

TStringGrid* MakeGrid(TForm* form) {
    auto* grid = new TSamplerGrid(form);
    grid->SetParent(form);
    grid->SetAlign(alClient);
    grid->SetColCount(8);
    grid->SetRowCount(40);
    grid->SetOptions(grid->GetOptions() + goEditing + goColSizing + goRowSizing + goColMoving + goTabs +
                     goThumbTracking);
    const char* const titles[] = {"#", "Name", "City", "Qty", "Price", "Total", "Note", "Code"};
    for (Integer c = 0; c < 8; ++c) grid->SetCells(c, 0, titles[c]);
    for (Integer r = 1; r < 40; ++r) {
        grid->SetCells(0, r, IntToStr(r));
        grid->SetCells(1, r, kNames[r % 10]);
        grid->SetCells(2, r, kCities[r % 6]);
        grid->SetCells(3, r, IntToStr(r * 3 % 17));
        grid->SetCells(4, r, Format("%d.%.2d", r % 9 + 1, r * 7 % 100));
        grid->SetCells(5, r, Format("%d", (r * 3 % 17) * (r % 9 + 1)));
        grid->SetCells(6, r, r % 4 == 0 ? "rush" : "");
        grid->SetCells(7, r, Format("X%.3d", r * 13 % 1000));
    }
    grid->SetColWidths(0, 32);
    grid->SetColWidths(6, 90);
    return grid;
}

// Paints a control and its windowed children, each at its place, into a device context.
void PaintTree(TWinControl* control, HDC dc, Integer x, Integer y) {
    control->PaintTo(dc, x, y);
    const TPoint origin = control->ClientToScreen(TPoint(0, 0));
    for (int i = 0; i < control->GetControlCount(); ++i) {
        auto* child = dynamic_cast<TWinControl*>(control->GetControl(i));
        if (!child || !child->GetVisible() || !child->HandleAllocated()) continue;
        const TPoint at = child->ClientToScreen(TPoint(0, 0));
        PaintTree(child, dc, x + at.X - origin.X, y + at.Y - origin.Y);
    }
}

}  // namespace

int main(int argc, char** argv) {
    Application->Initialize(argc, argv);
    auto* form = new TForm(Application);
    form->SetBounds(60, 60, 560, 360);
    form->SetCaption("Grid sampler");
    TStringGrid* grid = MakeGrid(form);
    grid->OnSetEditText = [](TObject*, Integer col, Integer row, const String& value) {
        if (col == 3 || col == 4) (void)value;  // a place to validate typed numbers
        (void)row;
    };
    form->Show();

    if (argc == 3 && std::strcmp(argv[1], "--png") == 0) {
        grid->SetFocus();
        grid->SetCol(2);
        grid->SetRow(3);
        grid->SetColWidths(2, 80);
        Application->ProcessMessages();
        TBitmap bitmap(form->GetClientWidth(), form->GetClientHeight());
        PaintTree(form, bitmap.GetCanvas()->GetHandle(), 0, 0);
        bitmap.SaveToFile(argv[2]);
        return 0;
    }
    return Application->Run();
}
