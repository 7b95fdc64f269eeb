// Runs a saved form: the file (text or binary form) is read into a new form, which becomes the
// main form. Events name handlers that only the form's own program has: they are reported and
// left unbound.
#include "apps/vesk-demo/FormRunner.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/Platform.h"
#include "platform/classes/FormText.h"
#include "platform/classes/Streams.h"
#include "runtime/VeskDBGrids.h"

namespace vesk {

// Only looks for the flag, at any position after the program name; RunForm goes through the
// arguments again and checks them.
bool IsFormRun(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--form") == 0) return true;
    return false;
}

// Returns 2 for wrong arguments, 1 when the file cannot be read or an exception ends the run, 0
// after a screenshot, and otherwise what Application->Run returns.
int RunForm(int argc, char** argv) {
    std::string file, shot;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        // A value is taken only if another argument follows, so a trailing --form ends in the
        // error branch. When an option is repeated, the last value counts.
        if (a == "--form" && i + 1 < argc) file = argv[++i];
        else if (a == "--screenshot" && i + 1 < argc) shot = argv[++i];
        else {
            std::fprintf(stderr, "vesk-demo: with --form only --screenshot FILE.png may follow (not %s)\n", a.c_str());
            return 2;
        }
    }
    if (file.empty()) {
        std::fprintf(stderr, "vesk-demo: --form needs a form file\n");
        return 2;
    }
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "vesk-demo: cannot read %s\n", file.c_str());
        return 1;
    }
    std::stringstream data;
    data << in.rdbuf();
    // Qt reads this variable when its application object is created, so it is set before
    // Initialize; the 1 replaces a value already in the environment.
    if (!shot.empty()) setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Application->Initialize(argc, argv);
    try {
        // Binary forms start with TPF0 and are used as they are; other content, even if shorter
        // than four bytes, is taken as text and converted.
        const String text = data.str().compare(0, 4, "TPF0") == 0 ? data.str() : ObjectTextToBinary(data.str());
        TStringStream binary(text);
        TReader reader(&binary);
        reader.OnError = [](TReader*, const String& Message, bool& Handled) {
            std::fprintf(stderr, "vesk-demo: %s (left unbound)\n", Message.c_str());
            Handled = true;
        };
        auto* form = new TForm(Application);
        reader.ReadRootComponent(form);
        Application->SetMainForm(form);
        form->Show();
        if (shot.empty()) return Application->Run();
        // Application->Run is not called for a screenshot, so waiting messages are handled here
        // before the window is captured.
        Application->ProcessMessages();
        TBitmap bitmap;
        bitmap.SetImage(CaptureWindowImage(form->GetHandle()));
        bitmap.SaveToFile(shot);
        std::printf("%s: %dx%d\n", shot.c_str(), bitmap.GetWidth(), bitmap.GetHeight());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "vesk-demo: %s: %s\n", file.c_str(), e.what());
        // In a screenshot run nobody could close a message box, so the error goes to standard
        // error only.
        if (shot.empty()) ShowMessage(e.what());
        return 1;
    }
}

}  // namespace vesk
