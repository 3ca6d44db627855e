// How failures end an action or an event handler: shown as they happen and
// recorded in the action's outcome, or passed to the general error report.
#pragma once

#include <exception>
#include <string>

#include "actions/outcome.h"
#include "actions/user_interface.h"
#include "platform/file.h"

namespace quelm {

// The text the general error report shows for a failure's message: a full stop
// is added when the last character's code is above that of ".".
std::string ErrorReportText(const std::string& message);

namespace actions {

// Shows a failure of one entry that the action goes past and records it in
// the outcome.
void ShowAndRecord(UserInterface& ui, Outcome& outcome, Failure failure);
// Shows the failure that stops the action and records it as the last.
Outcome& ShowAndStop(UserInterface& ui, Outcome& outcome, Failure failure);
Outcome ShowAndStop(UserInterface& ui, Failure failure);
// A failure that the action did not expect goes to the general error report
// and stops it; what it recorded before stays in the outcome.
Outcome& ReportUnexpected(UserInterface& ui, Outcome& outcome, const std::string& what);

}  // namespace actions

// Runs one event handler's work. A failure that escapes it goes to the
// general error report, with the system's reason where it has one. Nothing is let through, so no exception crosses the
// window system's code.
template <typename Work>
void RunHandler(UserInterface& ui, Work&& work) noexcept {
    try {
        work();
    } catch (const std::exception& failure) {
        ui.ShowErrorReport(ErrorReportText(platform::TextWithReason(failure)));
    } catch (...) {
        ui.ShowErrorReport(ErrorReportText("Unknown failure"));
    }
}

// Runs an action and gives its outcome; a failure that escapes it is
// reported as RunHandler does and makes the outcome a failed one.
template <typename Work>
actions::Outcome RunAction(UserInterface& ui, Work&& work) noexcept {
    actions::Outcome outcome;
    try {
        return work();
    } catch (const std::exception& failure) {
        return actions::ReportUnexpected(ui, outcome, platform::TextWithReason(failure));
    } catch (...) {
        return actions::ReportUnexpected(ui, outcome, "Unknown failure");
    }
}

}  // namespace quelm
