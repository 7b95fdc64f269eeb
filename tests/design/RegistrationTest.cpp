// What the package registers: the palette, the component editors with their verbs, which
// property gets which editor, and the property categories.
#include "design/GridPropertyEditors.h"
#include "design/StringPropertyEditors.h"
#include "design/VeskDBGridColumnsEditor.h"
#include "design/VeskDBGridsReg.h"
#include "design/VeskDBListsReg.h"
#include "platform/design/DesignPackages.h"
#include "runtime/VeskDBLists.h"
#include "tests/design/DesignKit.h"

namespace vesk::test {
namespace {

// Goes through the package's real loading and unloading, where the later tests use
// TScopedRegistrations instead. The lookups made while it is loaded are contrasted with lookups
// after it is gone, so a registration that outlives its package fails here.
TEST(GridDesignPackage, ItsEntryRegistersBothComponentsAndUnloadingDropsThem) {
    Application->Initialize(0, nullptr);
    const TDesignPackage& package = LoadDesignPackage(VESK_GRID_DESIGN_PACKAGE);
    // Copied while the package is loaded, because package is only a reference to something the
    // loader holds.
    const int id = package.Id;
    // Stays empty when no page has the name, so a missing page fails the comparison below just as
    // a wrong list does.
    std::vector<const TClassInfo*> dataControls;
    for (const TPalettePage& page : GetPalettePages())
        if (page.Name == "Data Controls") dataControls = page.Classes;
    EXPECT_EQ(dataControls,
              (std::vector<const TClassInfo*>{TVeskDBGrid::StaticClass(), TVeskDBColumnsDialog::StaticClass()}));
    // Created once and kept across the unloading, so both editor lookups ask about the same object
    // and only the registrations differ.
    TVeskDBGrid grid(nullptr);
    EXPECT_NE(dynamic_cast<TVeskDBGridEditor*>(GetComponentEditor(&grid, nullptr).get()), nullptr);

    UnloadDesignPackage(id);
    // The cast gives null both for an editor of another type and for no editor at all, so the test
    // does not depend on what the lookup falls back to.
    EXPECT_EQ(dynamic_cast<TVeskDBGridEditor*>(GetComponentEditor(&grid, nullptr).get()), nullptr);
    EXPECT_TRUE(GetPropertyCategories(TVeskDBGrid::StaticClass(), "StretchMode").empty());
}

// Asks the registry for the editor class of one property, creates such an editor and tests its
// dynamic type. A descendant of T also counts as T. False means either that no class was found or
// that the editor is of another type.
template <typename T>
bool EditorIs(const TClassInfo* Class, const char* Prop) {
    TPropertyEditorClass make = FindPropertyEditor(Class, GetPropInfo(Class, Prop));
    if (!make) return false;
    // The pointer takes over the new editor, which lives just long enough for the cast.
    std::unique_ptr<TPropertyEditor> editor(make(nullptr, 1));
    return dynamic_cast<T*>(editor.get()) != nullptr;
}

TEST(GridDesignPackage, EachSpecialPropertyGetsItsEditor) {
    TScopedRegistrations registrations;
    const TClassInfo* grid = TVeskDBGrid::StaticClass();
    const TClassInfo* column = TVeskColumn::StaticClass();
    const TClassInfo* title = TVeskColumnTitle::StaticClass();
    EXPECT_TRUE(EditorIs<TVeskDBGridColumnsProperty>(grid, "Columns"));
    EXPECT_TRUE(EditorIs<TVeskDBGridMasterGridProperty>(grid, "MasterGrid"));
    EXPECT_TRUE(EditorIs<TVeskDBGridFieldNameProperty>(column, "FieldName"));
    // Only the first element spells out std::pair. It fixes the element type of the list, and the
    // bare braces after it are converted to that type, so an element moved to the front needs the
    // full spelling.
    for (auto [cls, prop] : {std::pair{grid, "FillerIndex"}, {title, "ImageIndex"}, {title, "MarkerIndex"}}) {
        SCOPED_TRACE(prop);
        EXPECT_TRUE(EditorIs<TVeskDBGridImageIndexProperty>(cls, prop));
    }
    for (auto [cls, prop] : {std::pair{grid, "Hint"}, {grid, "FillerHint"}, {grid, "IndicatorHint"},
                             {column, "EditorHint"}, {column, "Hint"}, {title, "Hint"}, {title, "Caption"}}) {
        // The class belongs in the trace because Hint is checked on three classes, and the
        // property name alone would not tell which one failed.
        SCOPED_TRACE(String(cls->Name) + "." + prop);
        EXPECT_TRUE(EditorIs<TVeskStringProperty>(cls, prop));
    }
    EXPECT_TRUE(EditorIs<TVeskHeaderProperty>(title, "Header"));
    EXPECT_TRUE(EditorIs<TVeskHeaderProperty>(title, "HeaderHint"));
    // Strings the registrations do not name keep the plain editor.
    EXPECT_FALSE(EditorIs<TVeskStringProperty>(column, "PickText"));
}

// Category lists hold property names as strings, which the compiler cannot check. Looking each one
// up in the class's property information catches a property that was renamed while its category
// entry was not.
TEST(GridDesignPackage, EveryCategoryNamesPublishedProperties) {
    std::vector<TCategoryRegistration> all = VeskDBGridsReg::Categories();
    for (const TCategoryRegistration& c : VeskDBListsReg::Categories()) all.push_back(c);
    for (const TCategoryRegistration& c : all) {
        // The grid's categories are registered for the custom grid; the published class is its descendant.
        const TClassInfo* published = c.Class == TVeskCustomDBGrid::StaticClass() ? TVeskDBGrid::StaticClass() : c.Class;
        for (const String& name : c.Names) {
            SCOPED_TRACE(String(c.Category) + ": " + published->Name + "." + name);
            EXPECT_NE(GetPropInfo(published, name), nullptr);
        }
    }
}

TEST(GridDesignPackage, PropertiesFallIntoTheirCategories) {
    TScopedRegistrations registrations;
    using L = std::vector<String>;
    struct {
        const TClassInfo* Class;
        const char* Prop;
        // Complete and in order: the vectors are compared whole, so an extra category or another
        // order fails too. Title shows that the class matters, with one category on the column and
        // three on the dialog.
        L Categories;
    } cases[] = {
        {TVeskDBGrid::StaticClass(), "StretchMode", L{"Action", "Visual", "VeskDBGrid"}},
        {TVeskDBGrid::StaticClass(), "OnOrderChanged", L{"Database", "VeskDBGrid"}},
        {TVeskDBGrid::StaticClass(), "OnCalcImageIndex", L{"Image", "VeskDBGrid"}},
        {TVeskDBGrid::StaticClass(), "FillerHint", L{"Localizable", "VeskDBGrid"}},
        {TVeskColumn::StaticClass(), "VAlignment", L{"Image", "Visual", "VeskDBGrid"}},
        {TVeskColumn::StaticClass(), "Title", L{"Localizable"}},
        {TVeskDBColumnsDialog::StaticClass(), "DBGrid", L{"Linkage", "VeskDBColumnsDialog"}},
        {TVeskDBColumnsDialog::StaticClass(), "OnApply", L{"VeskDBColumnsDialog"}},
        {TVeskDBColumnsDialog::StaticClass(), "Title", L{"Localizable", "Visual", "VeskDBColumnsDialog"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(String(c.Class->Name) + "." + c.Prop);
        EXPECT_EQ(GetPropertyCategories(c.Class, c.Prop), c.Categories);
    }
}

TEST(GridDesignPackage, DoubleClickOnAGridOpensItsColumnsEditor) {
    TScopedRegistrations registrations;
    TDesignedForm f;
    auto editor = GetComponentEditor(f.Grid, f.Designer.get());
    ASSERT_EQ(editor->GetVerbCount(), 1);
    EXPECT_EQ(editor->GetVerb(0), "Co&lumns Editor...");
    // One past the last verb gives an empty string, not an exception.
    EXPECT_EQ(editor->GetVerb(1), "");
    // Cleared just before Edit, so that a set flag afterwards could come only from opening the
    // editor.
    f.Designer->SetModified(false);
    editor->Edit();
    TVeskDBGridColumnsEditor* window = TVeskDBGridColumnsEditor::Find(f.Grid);
    ASSERT_TRUE(window);
    // The verb leads to the same window as Edit. A second window would show as another pointer or
    // as a count of two.
    editor->ExecuteVerb(0);
    EXPECT_EQ(TVeskDBGridColumnsEditor::Find(f.Grid), window);
    EXPECT_EQ(TDesignWindow::Windows().size(), 1u);
    // The walk stopped at Columns: no event handler was made.
    EXPECT_FALSE(f.Designer->GetModified());
    window->Close();
    Application->ProcessMessages();
}

TEST(GridDesignPackage, TestDialogShowsTheChooserWithHelpOffAndKeepsItsHelpContext) {
    TScopedRegistrations registrations;
    TDesignedForm f;
    auto* dialog = new TVeskDBColumnsDialog(f.Designer->GetRoot());
    dialog->SetDBGrid(f.Grid);
    // Any value but zero would do: the context during the dialog and the restored one must differ
    // to be told apart.
    dialog->SetHelpContext(17);
    std::vector<THelpContext> seen;
    // Runs while the dialog is showing. It records the help context in force at that moment, then
    // sets a modal result so that the dialog closes without a user.
    dialog->OnShow = [&](TObject* Sender) {
        seen.push_back(dialog->GetHelpContext());
        static_cast<TCustomForm*>(Sender)->SetModalResult(mrCancel);
    };
    auto editor = GetComponentEditor(dialog, f.Designer.get());
    ASSERT_EQ(editor->GetVerbCount(), 1);
    EXPECT_EQ(editor->GetVerb(0), "Test Dialog");
    editor->Edit();
    editor->ExecuteVerb(0);
    // Two entries, one from Edit and one from the verb, so each showed the dialog exactly once.
    EXPECT_EQ(seen, (std::vector<THelpContext>{0, 0}));
    EXPECT_EQ(dialog->GetHelpContext(), 17);

    // An exception from the handler must leave Edit, and the help context must be back at 17 on
    // that path as well.
    dialog->OnShow = [](TObject*) { throw Exception("no"); };
    EXPECT_THROW(editor->Edit(), Exception);
    EXPECT_EQ(dialog->GetHelpContext(), 17);
}

}  // namespace
}  // namespace vesk::test
