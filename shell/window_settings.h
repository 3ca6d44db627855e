// What the main window keeps between runs, in the platform's usual place for
// a program's settings (QSettings): its frame, whether it was maximised, the
// table's column widths, the folders last used for archives and manifests,
// and the files opened last. Settings that cannot be written are not kept;
// nothing else happens.
#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <optional>
#include <string>
#include <vector>

#include "actions/window_rules.h"

namespace quelm::shell {

struct KeptWindow {
    std::optional<QRect> normal;  // the window's place and size when not maximised, its frame left out
    bool maximised = false;
    QList<int> columnWidths;
    window_rules::KeptFiles files;
};

KeptWindow ReadKeptWindow();
void WriteKeptWindow(const KeptWindow& kept);

}  // namespace quelm::shell
