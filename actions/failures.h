// How failures end an event handler: the silent abort and the general error report.
#pragma once

#include <exception>
#include <string>

#include "actions/user_interface.h"

namespace quelm {

// Ends a handler without any report: the action has told the user itself.
class SilentAbort : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// The text the general error report shows for a failure's message: a full stop
// is added when the last character's code is above that of ".".
std::string ErrorReportText(const std::string& message);

// Runs one event handler's work. A failure that escapes it ends it: a silent
// abort is shown nowhere, anything else goes to the general error report.
// Nothing is let through, so no exception crosses the window system's code.
template <typename Work>
void RunHandler(UserInterface& ui, Work&& work) noexcept {
    try {
        work();
    } catch (const SilentAbort&) {
    } catch (const std::exception& failure) {
        ui.ShowErrorReport(ErrorReportText(failure.what()));
    } catch (...) {
        ui.ShowErrorReport(ErrorReportText("Unknown failure"));
    }
}

}  // namespace quelm
