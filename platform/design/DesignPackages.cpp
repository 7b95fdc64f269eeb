// Loading and unloading design packages.
//
//   LoadDesignPackage → dlopen (the package's classes register themselves as it loads; the
//   classes that appeared are remembered) → VeskRegisterPackage with the package as the current
//   registration package → on any failure: UnloadPackage
//   UnloadDesignPackage → refused while a component of the package's classes exists among the
//   application's and the screen's forms → UnloadPackage
//   UnloadPackage → registrations dropped → its classes and their properties forgotten → dlclose

#include "platform/design/DesignPackages.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>
#include <set>

#include "platform/classes/TypInfo.h"
#include "platform/controls/Forms.h"
#include "platform/design/DesignIntf.h"
#include "platform/rtl/SysUtils.h"

namespace vesk {

namespace {

// Keeps one process-wide list of loaded libraries, each with its handle and the class records it
// brought. Loading compares the class registry before and after dlopen to learn what was added,
// then runs the package's entry while registrations are credited to its id. A package joins the
// list only once that entry has returned. Unloading takes it off the list first and then releases
// it.
struct TLoaded {
    TDesignPackage Info;
    void* Handle = nullptr;
    std::vector<const TClassInfo*> Classes;
};

std::vector<TLoaded>& Packages() {
    static std::vector<TLoaded> list;
    return list;
}

// Ids are not reused. A load that fails after taking one leaves a gap, so an old id cannot come to
// name a newer package.
int gNextId = 1;

// The order matters: the class records lie in the library's memory, so whatever refers to them
// must go before dlclose.
void Release(TLoaded& p) {
    UnregisterPackageItems(p.Info.Id);
    for (const TClassInfo* c : p.Classes) {
        UnregisterClassProps(c);
        UnregisterClassInfo(c);
    }
    if (p.Handle) dlclose(p.Handle);
    p.Handle = nullptr;
}

// A component of one of Classes owned (at any depth) by Root, or Root itself; nullptr when none.
const TComponent* FindInstance(const TComponent* Root, const std::set<const TClassInfo*>& Classes) {
    if (!Root) return nullptr;
    if (Classes.count(Root->ClassType())) return Root;
    for (int i = 0; i < Root->GetComponentCount(); ++i)
        if (const TComponent* found = FindInstance(Root->GetComponent(i), Classes)) return found;
    return nullptr;
}

// A live component of the package: its code would run after the library is gone.
const TComponent* FindPackageInstance(const TLoaded& p) {
    const std::set<const TClassInfo*> classes(p.Classes.begin(), p.Classes.end());
    if (classes.empty()) return nullptr;
    if (const TComponent* found = FindInstance(Application, classes)) return found;
    if (Screen)
        for (int i = 0; i < Screen->GetFormCount(); ++i)
            if (const TComponent* found = FindInstance(Screen->GetForm(i), classes)) return found;
    return nullptr;
}

// Resolves relative parts and links, so that two spellings of one file compare equal. On a file
// system error the name stays as given.
String Canonical(const String& FileName) {
    std::error_code ec;
    const auto path = std::filesystem::weakly_canonical(FileName, ec);
    return ec ? FileName : path.string();
}

}  // namespace

const TDesignPackage& LoadDesignPackage(const String& FileName) {
    const String file = Canonical(FileName);
    for (const TLoaded& p : Packages())
        if (p.Info.FileName == file) return p.Info;
    if (!std::filesystem::exists(file)) throw EPackageError(Format("%s: no such file", FileName));

    const auto before = RegisteredClasses();
    const std::set<const TClassInfo*> known(before.begin(), before.end());
    TLoaded p;
    p.Info.Id = gNextId++;
    p.Info.FileName = file;
    // A path with a slash, so that dlopen never searches the library path for it.
    p.Handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    // RTLD_NOW makes an unresolved symbol fail here and not in a later call. Nothing was loaded,
    // so there is nothing to release.
    if (!p.Handle) {
        const char* why = dlerror();
        throw EPackageError(Format("%s: %s", FileName, why ? why : "cannot be loaded"));
    }
    for (const TClassInfo* c : RegisteredClasses())
        if (!known.count(c)) p.Classes.push_back(c);

    using TEntry = void (*)();
    auto entry = reinterpret_cast<TEntry>(dlsym(p.Handle, "VeskRegisterPackage"));
    if (!entry) {
        Release(p);
        throw EPackageError(Format("%s: not a design package (no VeskRegisterPackage entry)", FileName));
    }
    // Put back on every way out, so that a load made during another package's registration returns
    // the credit to the outer one.
    const int saved = CurrentRegistrationPackage();
    SetCurrentRegistrationPackage(p.Info.Id);
    try {
        entry();
    } catch (const std::exception& e) {
        SetCurrentRegistrationPackage(saved);
        Release(p);
        throw EPackageError(Format("%s: registration failed: %s", FileName, e.what()));
    } catch (...) {
        SetCurrentRegistrationPackage(saved);
        Release(p);
        throw EPackageError(Format("%s: registration failed", FileName));
    }
    SetCurrentRegistrationPackage(saved);
    // Classes the package registered by name during registration are its own too.
    for (const TClassInfo* c : RegisteredClasses())
        if (!known.count(c) && std::find(p.Classes.begin(), p.Classes.end(), c) == p.Classes.end()) {
            // Registration can also bring in classes of other libraries, so dladdr must place the
            // record in this very file before the package claims it.
            Dl_info info{};
            if (dladdr(c, &info) && info.dli_fname && Canonical(info.dli_fname) == file) p.Classes.push_back(c);
        }
    Packages().push_back(std::move(p));
    // The reference points into the vector, so a later load or unload can invalidate it.
    return Packages().back().Info;
}

std::vector<String> LoadDesignPackages(const std::vector<String>& FileNames) {
    std::vector<String> errors;
    for (const String& f : FileNames) {
        try {
            LoadDesignPackage(f);
        } catch (const std::exception& e) {
            errors.emplace_back(e.what());
        }
    }
    return errors;
}

void UnloadDesignPackage(int Id) {
    auto& list = Packages();
    auto it = std::find_if(list.begin(), list.end(), [&](const TLoaded& p) { return p.Info.Id == Id; });
    if (it == list.end()) return;
    if (const TComponent* c = FindPackageInstance(*it))
        throw EPackageError(Format("%s: cannot be unloaded while %s (%s) exists", it->Info.FileName,
                                   c->GetName().empty() ? String("a component") : c->GetName(), c->ClassType()->Name));
    TLoaded p = std::move(*it);
    list.erase(it);
    Release(p);
}

void UnloadAllDesignPackages() {
    while (!Packages().empty()) UnloadDesignPackage(Packages().back().Info.Id);
}

std::vector<TDesignPackage> LoadedDesignPackages() {
    std::vector<TDesignPackage> out;
    for (const TLoaded& p : Packages()) out.push_back(p.Info);
    return out;
}

}  // namespace vesk
