/*
 * Shows failures and records them in an outcome: one entry's failure is flagged and the action
 * goes on, a stopping one marks the outcome failed, and an unexpected one goes to the error
 * report.
 */
#include "actions/failures.h"

#include <utility>

namespace quelm {

std::string ErrorReportText(const std::string& message) {
    // "Disk full" becomes "Disk full."; a message ending in ".", a space, "," or ")" is left as it
    // is, and an empty one stays empty.
    if (!message.empty() && static_cast<unsigned char>(message.back()) > '.') return message + ".";
    return message;
}

namespace actions {

void ShowAndRecord(UserInterface& ui, Outcome& outcome, Failure failure) {
    failure.ofOneEntry = true;
    ui.ShowEntryFailure(failure.message, failure.cause);
    outcome.failures.push_back(std::move(failure));
}

Outcome& ShowAndStop(UserInterface& ui, Outcome& outcome, Failure failure) {
    ui.ShowFailure(failure.message, failure.cause);
    outcome.failures.push_back(std::move(failure));
    outcome.ending = Ending::Failed;
    return outcome;
}

Outcome ShowAndStop(UserInterface& ui, Failure failure) {
    Outcome outcome;
    return ShowAndStop(ui, outcome, std::move(failure));
}

Outcome& ReportUnexpected(UserInterface& ui, Outcome& outcome, const std::string& what) {
    Failure failure{.subject = {}, .message = ErrorReportText(what), .cause = {}};
    ui.ShowErrorReport(failure.message);
    outcome.failures.push_back(std::move(failure));
    outcome.ending = Ending::Failed;
    return outcome;
}

}  // namespace actions

}  // namespace quelm
