// vesk-sampler --controls: every standard control once, with a status line that tells what the
// last event was, so that keyboard and mouse use can be watched in a real window.
#include "apps/vesk-sampler/ControlsPage.h"

#include <cstdio>

#include "platform/Platform.h"

using namespace vesk;

namespace sampler {
namespace {

struct TControlsPage {
    TForm* Form = nullptr;
    TPanel* Status = nullptr;
    TCheckListBox* Columns = nullptr;
    TListBox* Fruits = nullptr;

    template <typename T>
    T* Make(TWinControl* parent, Integer l, Integer t, Integer w, Integer h, const char* caption = nullptr) {
        auto* c = new T(Form);
        c->SetParent(parent);
        c->SetBounds(l, t, w, h);
        if (caption) c->SetCaption(caption);
        return c;
    }
    void Say(const String& s) { Status->SetCaption(" " + s); }

    TControlsPage() {
        Form = new TForm(Application);
        Form->SetCaption("Standard controls");
        Form->SetBounds(100, 60, 560, 440);
        Form->SetColor(clBtnFace);

        Status = Make<TPanel>(Form, 0, 0, 100, 22, " Ready");
        Status->SetAlign(alBottom);
        Status->SetBevelOuter(bvLowered);
        Status->SetAlignment(taLeftJustify);

        auto* group = Make<TGroupBox>(Form, 8, 8, 260, 200, " &Visible Columns ");
        Columns = Make<TCheckListBox>(group, 8, 16, 244, 176);
        Columns->SetAnchors({akLeft, akTop, akRight, akBottom});
        for (const char* s : {"Order number", "Customer", "City", "Date ordered", "Date shipped", "Amount", "Tax",
                              "Payment", "Notes", "Salesperson", "Region", "Priority", "Carrier", "Weight"})
            Columns->GetItems()->Add(s);
        for (Integer i : {0, 1, 3, 5}) Columns->SetChecked(i, true);
        Columns->SetAllowGrayed(true);
        Columns->SetItemEnabled(2, false);
        Columns->OnClickCheck = [this](TObject*) {
            const Integer i = Columns->GetItemIndex();
            Say(Format("%s is now %s", Columns->GetItems()->Get(i).c_str(),
                       GetEnumName(kCheckBoxStateInfo, Columns->GetState(i)).c_str()));
        };
        Columns->OnClick = [this](TObject*) { Say("Column " + IntToStr(Columns->GetItemIndex())); };

        auto* fruitLabel = Make<TLabel>(Form, 280, 8, 0, 0, "&Fruit (Ctrl and Shift select more):");
        Fruits = Make<TListBox>(Form, 280, 26, 260, 110);
        Fruits->SetMultiSelect(true);
        fruitLabel->SetFocusControl(Fruits);
        for (const char* s : {"apple", "banana", "cherry", "date", "elderberry", "fig", "grape", "kiwi", "lemon",
                              "mango", "nectarine", "orange"})
            Fruits->GetItems()->Add(s);
        Fruits->OnClick = [this](TObject*) { Say(IntToStr(Fruits->GetSelCount()) + " fruit selected"); };

        auto* headers = Make<TCheckBox>(Form, 280, 146, 200, 17, "Show &headers");
        headers->OnClick = [this, headers](TObject*) { Say(headers->GetChecked() ? "Headers on" : "Headers off"); };
        auto* gray = Make<TCheckBox>(Form, 280, 166, 200, 17, "&Three states");
        gray->SetAllowGrayed(true);
        gray->SetState(cbGrayed);

        auto* align = Make<TGroupBox>(Form, 280, 188, 260, 68, " Alignment ");
        const char* names[] = {"&Left", "&Centre", "&Right"};
        for (int i = 0; i < 3; ++i) {
            auto* r = Make<TRadioButton>(align, 8 + 82 * i, 24, 78, 17, names[i]);
            r->OnClick = [this, r](TObject*) {
                if (r->GetChecked()) Say(StripHotKey(r->GetCaption()) + " chosen");
            };
            if (i == 0) r->SetChecked(true);
        }

        auto* bevels = Make<TPanel>(Form, 8, 218, 260, 60, "Raised outer, lowered inner");
        bevels->SetBevelInner(bvLowered);
        bevels->SetBevelWidth(2);
        bevels->SetBorderWidth(2);

        auto* disabled = Make<TButton>(Form, 8, 290, 120, 25, "Disabled");
        disabled->SetEnabled(false);
        Make<TLabel>(Form, 140, 296, 0, 0, "A disabled label")->SetEnabled(false);

        auto* ok = Make<TButton>(Form, 300, 352, 75, 25, "OK");
        ok->SetDefault(true);
        ok->SetAnchors({akRight, akBottom});
        ok->OnClick = [this](TObject*) { Say("OK clicked"); };
        auto* cancel = Make<TButton>(Form, 380, 352, 75, 25, "Cancel");
        cancel->SetCancel(true);
        cancel->SetAnchors({akRight, akBottom});
        cancel->OnClick = [this](TObject*) { Say("Cancel clicked"); };
        auto* apply = Make<TButton>(Form, 460, 352, 75, 25, "&Apply");
        apply->SetAnchors({akRight, akBottom});
        apply->OnClick = [this](TObject*) { Say("Apply clicked"); };

        Form->OnShow = [this](TObject*) { Form->SetActiveControl(Columns); };
    }
};

}  // namespace

int RunControlsPage(const char* screenshot) {
    TControlsPage page;
    Application->SetMainForm(page.Form);
    page.Form->Show();
    if (!screenshot) return Application->Run();
    Application->ProcessMessages();
    page.Columns->SetItemIndex(1);
    page.Fruits->SetSelected(2, true);
    page.Fruits->SetSelected(4, true);
    Application->ProcessMessages();
    TBitmap bitmap;
    bitmap.SetImage(CaptureWindowImage(page.Form->GetHandle()));
    bitmap.SaveToFile(screenshot);
    std::printf("%s: %dx%d\n", screenshot, bitmap.GetWidth(), bitmap.GetHeight());
    return 0;
}

}  // namespace sampler
