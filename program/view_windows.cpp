#include "platform/app/desktop.h"
#include "program/view.h"

namespace program {

int RunOnChosenDesktop(platform::Form& form) { return platform::RunOnDesktop(form); }

}  // namespace program
