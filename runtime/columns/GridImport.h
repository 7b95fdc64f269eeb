// Bringing an existing layout in: the columns and settings of a grid component in a form file
// (ours, or the platform's standard data grid TDBGrid with its TColumn items) read into a grid,
// without creating the form's other components.
#pragma once

#include <vector>

#include "platform/rtl/Types.h"

namespace vesk {

class TStream;
class TVeskCustomDBGrid;

struct TGridImportReport {
    String SourceClass;                   // the class the form gave the component
    std::vector<String> Skipped;          // what has no counterpart here, one line each
    std::vector<String> OutsideReferences; // "DataSource = DM.dsCustomers": left unset
};

// Reads the component named ComponentName (at any depth of the form, text or binary) into
// Grid. Properties with the same meaning map onto ours; options of the standard grid map
// onto ours and our own options keep their values; what has no counterpart, and every
// reference to another component, is listed in the report and skipped. EReadError when the
// form is damaged, holds no such component, or a value does not fit its property.
TGridImportReport LoadGridFromForm(TStream* Form, const String& ComponentName, TVeskCustomDBGrid* Grid);
TGridImportReport LoadGridFromFormFile(const String& FileName, const String& ComponentName, TVeskCustomDBGrid* Grid);

}  // namespace vesk
