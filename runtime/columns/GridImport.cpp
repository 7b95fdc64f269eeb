// LoadGridFromForm → ReadFormTree (nothing created) → Find the component → Filter its
// properties against the grid's published ones (references and unknown names to the report,
// the standard grid's Options mapped) → WriteFormObject under our class name → TReader into
// the grid, unknown properties of column items reported through OnError.
#include "runtime/columns/GridImport.h"

#include <algorithm>

#include "platform/classes/Component.h"
#include "platform/classes/FilerStrings.h"
#include "platform/classes/FormTree.h"
#include "platform/classes/Streams.h"
#include "platform/classes/TypInfo.h"
#include "platform/rtl/SysUtils.h"
#include "runtime/grid/VeskCustomDBGrid.h"

namespace vesk {

namespace {

// The standard grid's options whose meaning ours share, by its names; the rest of our options
// are our own and keep their values.
struct TOptionMap {
    const char* Standard;
    const char* Ours;
};
constexpr TOptionMap kStandardOptions[] = {
    {"dgEditing", "dgEditing"},
    {"dgAlwaysShowEditor", "dgAlwaysShowEditor"},
    {"dgTitles", "dgTitles"},
    {"dgIndicator", "dgIndicator"},
    {"dgColumnResize", "dgColumnResize"},
    {"dgColLines", "dgColLines"},
    {"dgRowLines", "dgRowLines"},
    {"dgTabs", "dgTabs"},
    {"dgRowSelect", "dgRowSelect"},
    {"dgAlwaysShowSelection", "dgAlwaysShowSelection"},
    {"dgConfirmDelete", "dgConfirmDelete"},
    {"dgCancelOnExit", "dgCancelOnExit"},
    {"dgMultiSelect", "dgMultiSelect"},
    {"dgTitleClick", "dgTitleButtons"},
    {"dgTitleHotTrack", "dgHotButtons"},
};

bool IsReference(const TPropInfo* Prop) {
    return Prop->Kind == pkComponent ||
           (Prop->Kind == pkClass && Prop->PropClass && Prop->PropClass->InheritsFrom(TComponent::StaticClass()));
}

// The grid's Options after taking the standard grid's set: its elements with our meaning
// replaced, ours untouched.
TFormValue MapStandardOptions(const TFormValue& Value, TVeskCustomDBGrid* Grid, TGridImportReport& Report) {
    const TPropInfo* prop = GetPropInfo(Grid, "Options");
    const TEnumInfo& names = *prop->EnumInfo;
    auto bit = [](int ordinal) { return uint64_t{1} << ordinal; };
    uint64_t mask = static_cast<uint64_t>(prop->GetOrd(Grid));
    for (const TOptionMap& m : kStandardOptions)
        if (const int v = names.GetValue(m.Ours); v >= 0) mask &= ~bit(v);
    for (const String& standard : Value.SetNames) {
        const auto m = std::find_if(std::begin(kStandardOptions), std::end(kStandardOptions),
                                    [&](const TOptionMap& o) { return SameText(o.Standard, standard); });
        const int v = m == std::end(kStandardOptions) ? -1 : names.GetValue(m->Ours);
        if (v < 0) Report.Skipped.push_back("Options: " + standard);
        else mask |= bit(v);
    }
    TFormValue out;
    out.Type = vaSet;
    for (int i = 0; i < names.Count(); ++i)
        if (mask & bit(i)) out.SetNames.push_back(names.Names[static_cast<size_t>(i)]);
    return out;
}

String ValueText(const TFormValue& Value) {
    if (Value.Type == vaIdent || Value.Type == vaNil) return Value.Text;
    return "(a value)";
}

}  // namespace

TGridImportReport LoadGridFromForm(TStream* Form, const String& ComponentName, TVeskCustomDBGrid* Grid) {
    const TFormObject root = ReadFormTree(Form);
    const TFormObject* source = root.Find(ComponentName);
    if (!source) throw EReadError(Format("The form holds no component named %s", ComponentName));
    TGridImportReport report;
    report.SourceClass = source->ClassName;
    const bool standard = SameText(source->ClassName, "TDBGrid");

    TFormObject copy;
    copy.Name = Grid->GetName();
    for (const TFormProperty& p : source->Properties) {
        const String top = p.Name.substr(0, p.Name.find('.'));
        const TPropInfo* info = GetPropInfo(Grid, top);
        if (!info || info->Kind == pkMethod) {
            report.Skipped.push_back(p.Name);
            continue;
        }
        if (IsReference(info) && top == p.Name) {
            report.OutsideReferences.push_back(p.Name + " = " + ValueText(p.Value));
            continue;
        }
        if (standard && SameText(p.Name, "Options") && p.Value.Type == vaSet) {
            copy.Properties.push_back({p.Name, MapStandardOptions(p.Value, Grid, report)});
            continue;
        }
        copy.Properties.push_back(p);
    }

    TMemoryStream stream;
    WriteFormObject(copy, Grid->ClassName(), &stream);
    stream.SetPosition(0);
    TReader reader(&stream);
    reader.OnError = [&](TReader*, const String& Message, bool& Handled) {
        // "Error reading Grid1.Columns[0].Foo: Property Foo does not exist" → "Columns[0].Foo"
        const size_t colon = Message.find(": ");
        String what = colon == String::npos ? Message : Message.substr(0, colon);
        if (what.rfind("Error reading ", 0) == 0) what = what.substr(14);
        report.Skipped.push_back(what);
        Handled = true;
    };
    reader.ReadRootComponent(Grid);
    return report;
}

TGridImportReport LoadGridFromFormFile(const String& FileName, const String& ComponentName, TVeskCustomDBGrid* Grid) {
    TFileStream file(FileName, fmOpenRead);
    return LoadGridFromForm(&file, ComponentName, Grid);
}

}  // namespace vesk
