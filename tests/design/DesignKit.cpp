#include "tests/design/DesignKit.h"

#include <filesystem>

#include "design/VeskDBGridsReg.h"
#include "design/VeskDBListsReg.h"

namespace vesk::test {

TScopedRegistrations::TScopedRegistrations() : FSaved(CurrentRegistrationPackage()) {
    // The first instance gets 7001 and each later one the next number, so a destructor removes
    // only its own items.
    static int next = 7000;
    FPackage = ++next;
    SetCurrentRegistrationPackage(FPackage);
    VeskDBGridsReg::Register();
    VeskDBListsReg::Register();
    // Put back at once, so later registrations do not land in this package and vanish with it.
    SetCurrentRegistrationPackage(FSaved);
}

TScopedRegistrations::~TScopedRegistrations() { UnregisterPackageItems(FPackage); }

TDesignedForm::TDesignedForm(bool Open) {
    Application->Initialize(0, nullptr);
    Designer = TFormDesigner::NewForm();
    TComponent* root = Designer->GetRoot();
    DataSet = new TMemDataSet(root);
    DataSet->SetName("People");
    TFieldDefs* defs = DataSet->GetFieldDefs();
    defs->Add("ID", ftInteger);
    defs->Add("NAME", ftString, 20);
    TFieldDef* address = defs->Add("ADDRESS", ftADT);
    address->GetChildDefs()->Add("STREET", ftString, 20);
    address->GetChildDefs()->Add("CITY", ftString, 20);
    DataSet->SetObjectView(true);
    DataSet->CreateDataSet();
    DataSet->AppendRecord({1, "Ann", VarArrayOf({"Main St", "Oslo"})});
    if (!Open) DataSet->Close();
    Source = new TDataSource(root);
    Source->SetName("Source");
    Source->SetDataSet(DataSet);
    Grid = AddGrid("Grid");
}

TVeskDBGrid* TDesignedForm::AddGrid(const String& Name) {
    auto* grid = static_cast<TVeskDBGrid*>(Designer->CreateComponent(TVeskDBGrid::StaticClass(), nullptr, TRect{}));
    grid->SetName(Name);
    grid->SetDataSource(Source);
    return grid;
}

TTempFolder::TTempFolder() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    const std::filesystem::path p = std::filesystem::temp_directory_path() /
                                    ("vesk-design-" + String(info->name()) + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(p);
    FPath = p.string();
}

TTempFolder::~TTempFolder() {
    // With an error code remove_all reports failure instead of throwing out of the destructor.
    std::error_code ec;
    std::filesystem::remove_all(FPath, ec);
}

}  // namespace vesk::test
