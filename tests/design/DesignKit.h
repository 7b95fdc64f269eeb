// A form in the designer with two grids over a data source, the package's registrations for the
// time of a test, and a temporary folder.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "platform/Platform.h"
#include "platform/db/datasets/MemDataSet.h"
#include "platform/design/FormDesigner.h"
#include "runtime/VeskDBGrids.h"

namespace vesk::test {

// Registrations made inside belong to a package of their own, dropped afterwards.
class TScopedRegistrations {
public:
    TScopedRegistrations();
    ~TScopedRegistrations();

private:
    int FSaved;
    int FPackage;
};

// The designer's form: a dataset (ID, NAME, ADDRESS with STREET and CITY) behind Source, and
// Grid on it.
struct TDesignedForm {
    explicit TDesignedForm(bool Open = true);
    std::unique_ptr<TFormDesigner> Designer;
    TMemDataSet* DataSet = nullptr;
    TDataSource* Source = nullptr;
    TVeskDBGrid* Grid = nullptr;

    TVeskDBGrid* AddGrid(const String& Name);
};

class TTempFolder {
public:
    TTempFolder();
    ~TTempFolder();
    String File(const String& Name) const { return FPath + "/" + Name; }

private:
    String FPath;
};

}  // namespace vesk::test
