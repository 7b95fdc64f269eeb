// TVeskDBColumnsDialog: its properties and the Execute that sets up, shows and frees the form.
//
// Execute → CreateForm → (caption, grid, options, sizes, texts, button captions onto the form)
//         → the form's apply, close and show handlers routed through DoApply, DoClose, DoShow
//         → DoCreate (OnCreate) → TVeskDBColumnsForm::Execute → form freed, handlers forgotten

#include "runtime/lists/VeskDBColumnsDialog.h"

#include <algorithm>
#include <memory>

#include "platform/classes/TypInfo.h"
#include "platform/controls/ControlEnums.h"
#include "platform/rtl/ScopeExit.h"
#include "runtime/grid/VeskCustomDBGrid.h"
#include "runtime/lists/VeskDBColumnsForm.h"

namespace vesk {

// Keeps the chooser's settings and hands them to a form that lives for one Execute call. The
// setters hold the count and width limits consistent with each other, and an empty text stands for
// a virtual default, so Execute reads the texts through their getters. While the form is up, its
// close and show events pass through this component, which raises its own event first and then
// calls the handler the form already had. The grid is referenced, not owned.
VESK_IMPLEMENT_CLASS(TVeskDBColumnsDialog);

VESK_PUBLISH(TVeskDBColumnsDialog) {
    using D = TVeskDBColumnsDialog;
    // The values passed to Default repeat the field initialisers in the header, and the two must
    // change together. The texts use Stored functions instead, because their defaults come from
    // virtual methods.
    Prop.Enum("BorderStyle", kBorderStyleInfo, &D::GetBorderStyle, &D::SetBorderStyle).Default(bsSingle);
    Prop.Str("ButtonsTitles", &D::GetButtonsTitles, &D::SetButtonsTitles).Stored(&D::IsButtonsTitlesStored);
    Prop.Str("ColumnsTitle", &D::GetColumnsTitle, &D::SetColumnsTitle).Stored(&D::IsColumnsTitleStored);
    Prop.Component("DBGrid", &D::GetDBGrid, &D::SetDBGrid).Stored([](const D* d) { return d->GetDBGrid() != nullptr; });
    Prop.Integer("DefaultCount", &D::GetDefaultCount, &D::SetDefaultCount).Default(20);
    Prop.Integer("DefaultWidth", &D::GetDefaultWidth, &D::SetDefaultWidth).Default(0);
    Prop.Integer("HelpContext", &D::GetHelpContext, &D::SetHelpContext).Default(0);
    Prop.Integer("MinimumCount", &D::GetMinimumCount, &D::SetMinimumCount).Default(4);
    Prop.Integer("MinimumWidth", &D::GetMinimumWidth, &D::SetMinimumWidth).Default(0);
    Prop.Set("Options", kVeskDBColumnsOptionInfo, &D::GetOptions, &D::SetOptions).Default(DefaultVeskDBColumnsOptions);
    Prop.Str("Title", &D::GetTitle, &D::SetTitle).Stored(&D::IsTitleStored);
    for (const char* e : {"OnApply", "OnClose", "OnCreate", "OnShow"}) Prop.Event(e);
}

TVeskDBColumnsDialog::TVeskDBColumnsDialog(TComponent* AOwner) : TComponent(AOwner) {}

TVeskDBColumnsDialog::~TVeskDBColumnsDialog() = default;

// --- properties ---------------------------------------------------------------------------------

String TVeskDBColumnsDialog::GetButtonsTitles() const {
    // Assigning an empty text therefore brings the default back.
    return FButtonsTitles.empty() ? DefaultButtonsTitles() : FButtonsTitles;
}

void TVeskDBColumnsDialog::SetButtonsTitles(const String& Value) { FButtonsTitles = Value; }

String TVeskDBColumnsDialog::GetColumnsTitle() const {
    return FColumnsTitle.empty() ? DefaultColumnsTitle() : FColumnsTitle;
}

void TVeskDBColumnsDialog::SetColumnsTitle(const String& Value) { FColumnsTitle = Value; }

String TVeskDBColumnsDialog::GetTitle() const { return FTitle.empty() ? DefaultTitle() : FTitle; }

void TVeskDBColumnsDialog::SetTitle(const String& Value) { FTitle = Value; }

void TVeskDBColumnsDialog::SetDBGrid(TVeskDBGrid* Value) {
    if (Value == FDBGrid) return;
    // The free notification follows the reference: the old grid stops reporting to this dialog and
    // the new one starts, so Notification can clear FDBGrid before it dangles.
    if (FDBGrid) FDBGrid->RemoveFreeNotification(this);
    FDBGrid = Value;
    if (FDBGrid) FDBGrid->FreeNotification(this);
}

void TVeskDBColumnsDialog::SetDefaultCount(int Value) { FDefaultCount = std::max(Value, FMinimumCount); }

void TVeskDBColumnsDialog::SetDefaultWidth(int Value) {
    FDefaultWidth = Value == 0 ? 0 : std::max(Value, FMinimumWidth);
}

// Together with SetDefaultCount this keeps 4 <= minimum <= default, so the order of calls matters.
// From 20 and 4, asking for a minimum of 30 gives 20; setting the default to 30 first lets the
// minimum reach 30.
void TVeskDBColumnsDialog::SetMinimumCount(int Value) { FMinimumCount = std::min(std::max(Value, 4), FDefaultCount); }

void TVeskDBColumnsDialog::SetMinimumWidth(int Value) {
    // A default width of 0 sets no upper bound here. With a default of 300, a minimum of 400
    // becomes 300; with 0 it stays 400, and a later default of 350 is raised to 400.
    FMinimumWidth = std::max(Value, 0);
    if (FDefaultWidth != 0) FMinimumWidth = std::min(FMinimumWidth, FDefaultWidth);
}

void TVeskDBColumnsDialog::SetOptions(TVeskDBColumnsOptions Value) {
    // Automatic update writes every change at once, so there is nothing to cancel or apply.
    if (Value.Contains(coAutoUpdate)) Value -= TVeskDBColumnsOptions{coCancelButton, coApplyButton};
    FOptions = Value;
}

void TVeskDBColumnsDialog::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent != nullptr && AComponent == FDBGrid) FDBGrid = nullptr;
}

// --- virtual operations -------------------------------------------------------------------------

TVeskDBColumnsForm* TVeskDBColumnsDialog::CreateForm() { return new TVeskDBColumnsForm(Application); }

String TVeskDBColumnsDialog::DefaultButtonsTitles() const { return "OK;Cancel;&Apply;&Help"; }

String TVeskDBColumnsDialog::DefaultColumnsTitle() const { return " &Visible Columns "; }

String TVeskDBColumnsDialog::DefaultTitle() const { return "Show Columns"; }

bool TVeskDBColumnsDialog::Execute() {
    TVeskDBColumnsForm* form = CreateForm();
    // Runs on return and on an exception from any later step, so the form never outlives the call.
    ScopeExit cleanup([this, form] {
        FFormOnClose = nullptr;
        FFormOnShow = nullptr;
        delete form;
    });
    form->SetCaption(GetTitle());
    form->SetDBGrid(FDBGrid);
    form->SetOptions(FOptions);
    form->SetHelpContext(FHelpContext);
    form->SetDefaultCount(FDefaultCount);
    form->SetDefaultWidth(FDefaultWidth);
    form->SetMinimumCount(FMinimumCount);
    form->SetMinimumWidth(FMinimumWidth);
    form->ColumnsGroupBox->SetCaption(GetColumnsTitle());
    form->ColumnsList->SetBorderStyle(FBorderStyle);
    // With "A;B" OK gets "A", Cancel and Apply get empty captions, and Help gets "B".
    const std::array<String, 4> captions = SplitButtonsTitles(GetButtonsTitles());
    form->OKButton->SetCaption(captions[0]);
    form->CancelButton->SetCaption(captions[1]);
    form->ApplyButton->SetCaption(captions[2]);
    form->HelpButton->SetCaption(captions[3]);

    form->OnApplySettings = [this](TObject* Sender) { DoApply(Sender); };
    // The form's handler must be saved before it is replaced; in the reverse order DoClose would
    // call itself without end. The same holds for OnShow.
    FFormOnClose = form->OnClose;
    form->OnClose = [this](TObject* Sender, TCloseAction& Action) { DoClose(Sender, Action); };
    FFormOnShow = form->OnShow;
    form->OnShow = [this](TObject* Sender) { DoShow(Sender); };
    // Comes last so that an OnCreate handler sees the finished form and can override what was set
    // above.
    DoCreate(form);
    return form->Execute();
}

void TVeskDBColumnsDialog::DoApply(TObject* Sender) {
    if (OnApply) OnApply(Sender);
}

void TVeskDBColumnsDialog::DoClose(TObject* Sender, TCloseAction& Action) {
    if (OnClose) OnClose(Sender);
    // Runs after the application's event, which gets no Action, so only the form's handler or an
    // override of DoClose can change it.
    if (FFormOnClose) FFormOnClose(Sender, Action);
}

void TVeskDBColumnsDialog::DoCreate(TObject* Sender) {
    if (OnCreate) OnCreate(Sender);
}

void TVeskDBColumnsDialog::DoShow(TObject* Sender) {
    if (OnShow) OnShow(Sender);
    if (FFormOnShow) FFormOnShow(Sender);
}

}  // namespace vesk
