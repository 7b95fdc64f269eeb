// vesk-designer: a form designer for Vesk Grid forms.
//
//   vesk-designer [FORM.vfm] [--package LIB.so]...
//
// Opens the form file (text, or binary .bfm), or a new form that Save writes there. Design
// packages come from the command line and from the settings ([Packages] of the key
// "Software\Vesk\Vesk Grid Designer\Packages": one line per library, "path=1" to load it).

#include <cstdio>
#include <string>
#include <vector>

#include "apps/vesk-designer/DesignerWindow.h"
#include "apps/vesk-designer/StandardPalette.h"
#include "platform/Platform.h"
#include "platform/controls/Registry.h"
#include "platform/design/DesignPackages.h"
#include "platform/design/DesignWindows.h"

using namespace vesk;

int main(int argc, char** argv) {
    std::vector<String> packages;
    String form;
    for (int i = 1; i < argc; ++i) {
        const String a = argv[i];
        if (a == "--package" && i + 1 < argc) {
            packages.push_back(argv[++i]);
        } else if (a == "--help" || a == "-h") {
            std::printf("usage: vesk-designer [FORM.vfm] [--package LIB.so]...\n");
            return 0;
        } else if (!a.empty() && a[0] == '-') {
            std::fprintf(stderr, "vesk-designer: unknown argument %s\n", a.c_str());
            return 2;
        } else {
            form = a;
        }
    }
    Application->Initialize(argc, argv);
    RegisterStandardPalette();
    {
        TRegIniFile settings("Software\\Vesk\\Vesk Grid Designer\\Packages");
        for (const String& file : settings.ReadSection("Packages"))
            if (settings.ReadBool("Packages", file, true)) packages.push_back(file);
    }
    const std::vector<String> errors = LoadDesignPackages(packages);

    auto* window = new TDesignerWindow(Application);
    Application->SetMainForm(window);
    window->Show();
    if (!form.empty()) window->OpenFile(form);
    for (const String& e : errors) {
        std::fprintf(stderr, "vesk-designer: %s\n", e.c_str());
        window->SetStatus("Package not loaded: " + e);
    }
    const int result = Application->Run();
    // The forms go before the packages whose classes they hold, and so do the design windows a
    // package made (closing the form asked them to go, but the loop that would free them ended).
    window->Free();
    for (TDesignWindow* w : TDesignWindow::Windows()) w->Free();
    try {
        UnloadAllDesignPackages();
    } catch (const std::exception& e) {  // a package still in use stays loaded until the process ends
        std::fprintf(stderr, "vesk-designer: %s\n", e.what());
    }
    return result;
}
