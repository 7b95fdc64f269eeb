#include "platform/qt/QtApp.h"

#include <QApplication>
#include <cstdlib>

namespace vesk {

void EnsureQtApplication(int* argc, char** argv) {
    if (QCoreApplication::instance()) return;
    if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int defaultArgc = 1;
    static char name[] = "vesk";
    static char* defaultArgv[] = {name, nullptr};
    if (!argc || !argv) {
        argc = &defaultArgc;
        argv = defaultArgv;
    }
    // Lives for the rest of the process: widgets and fonts may be used until exit.
    static QApplication* app = new QApplication(*argc, argv);
    (void)app;
}

bool QtApplicationExists() { return QCoreApplication::instance() != nullptr; }

}  // namespace vesk
