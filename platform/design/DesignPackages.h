// Design packages: shared libraries that add components and editors to the design environment.
// A package exports one C entry, VeskRegisterPackage (VESK_DESIGN_PACKAGE below), which the
// environment calls once after loading it; what it registers then belongs to the package.
// Unloading drops the registrations and the package's classes, then the library.
//
// Components of a package's classes must be gone before it unloads (checked where they can be found).
#pragma once

#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Types.h"

namespace vesk {

VESK_EXCEPTION(EPackageError, Exception);

struct TDesignPackage {
    int Id = 0;
    String FileName;
};

// Loads and registers a package; EPackageError (with the reason) when the library does not load,
// has no entry or its registration raises: then nothing of it stays registered or loaded.
// A package already loaded is not loaded twice.
const TDesignPackage& LoadDesignPackage(const String& FileName);
// Loads each; answers the errors, one line each ("file: reason"), and goes on after a failure.
std::vector<String> LoadDesignPackages(const std::vector<String>& FileNames);
// EPackageError, and the package stays, while a component of its classes exists among the
// application's and the screen's forms.
void UnloadDesignPackage(int Id);
void UnloadAllDesignPackages();
std::vector<TDesignPackage> LoadedDesignPackages();

}  // namespace vesk

// The entry of a package (in one of its source files):
//   VESK_DESIGN_PACKAGE { RegisterComponents("Samples", {TGauge::StaticClass()}); … }
#define VESK_DESIGN_PACKAGE extern "C" __attribute__((visibility("default"))) void VeskRegisterPackage()
