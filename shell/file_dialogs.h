// The file questions: the main window's Open and Save dialogs, set up from the
// caller's dialog settings before every question.
#pragma once

#include <QStringList>
#include <optional>
#include <string>

#include "core/user_interface.h"

class QFileDialog;
class QWidget;

namespace quelm::shell {

// "description|pattern|..." pairs as Qt name filters. A description equal to
// its pattern shows as the pattern alone; ";" separates several patterns.
QStringList NameFilters(const std::string& filter);

// A default extension given as "*.azp" or ".azp" as the suffix "azp".
QString DefaultSuffix(const std::string& defaultExtension);

// The Open dialog: a typed name of a missing file is answered as it is.
QFileDialog* CreateOpenDialog(QWidget* owner);
// The Save dialog: an existing file is chosen without a question.
QFileDialog* CreateSaveDialog(QWidget* owner);

// Asks through the dialog, modal to the whole program. A confirmed answer is
// also left in settings.fileName; a cancel answers nothing and changes nothing.
std::optional<std::string> AskFile(QFileDialog& dialog, DialogSettings& settings);

}  // namespace quelm::shell
