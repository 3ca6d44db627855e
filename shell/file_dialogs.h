// The file questions: every question gets a new Open or Save dialog of the
// main window, set up from the caller's dialog settings and gone once it has
// answered, so that nothing of an earlier question can leak into its answer.
#pragma once

#include <QStringList>
#include <optional>
#include <string>

#include "actions/user_interface.h"

class QWidget;

namespace quelm::shell {

// "description|pattern|..." pairs as Qt name filters. A description equal to
// its pattern shows as the pattern alone; ";" separates several patterns.
QStringList NameFilters(const std::string& filter);

// A default extension given as "*.azp" or ".azp" as the suffix "azp".
QString DefaultSuffix(const std::string& defaultExtension);

enum class FileQuestion {
    Open,  // a typed name of a missing file is answered as it is
    Save,  // an existing file is chosen with a question where the settings ask for one
};

// Asks through a new dialog that the owner holds while it is shown, modal to
// the whole program. A confirmed answer is also left in settings.fileName; a
// cancel answers nothing and changes nothing.
std::optional<std::string> AskFile(QWidget& owner, FileQuestion question, DialogSettings& settings);

}  // namespace quelm::shell
