// vesk-demo --form FILE [--screenshot PNG]: runs a form saved by the designer.
#pragma once

namespace vesk {

bool IsFormRun(int argc, char** argv);
int RunForm(int argc, char** argv);

}  // namespace vesk
