// The main window's state that lives for the whole run and that the toolbar's
// actions share: the directory table, the archive state and the two dialogs.
#pragma once

#include <optional>
#include <string>

#include "core/directory_table.h"
#include "core/user_interface.h"
#include "platform/file.h"

namespace quelm {

struct MainState {
    DirectoryTable table;
    // The archive the table describes: last chosen to be opened or written.
    std::string CurrentArchivePath;
    // The one archive file an action has open; empty between actions.
    std::optional<platform::File> ArchiveStream;
    // The archive whose directory the table holds: set by a complete listing
    // and by a complete writing, cleared when the table is refilled. The
    // unpack works only on it, so that it never reads one archive's bytes by
    // another archive's directory.
    std::string listedArchivePath;
    DialogSettings Open;  // the open dialog; its initial folder never changes
    DialogSettings Save;  // the save dialog; the unpack sets its initial folder
    std::string graphicsFolder;  // with its trailing separator
};

// Clears the archive stream when an action ends, on every path.
class ArchiveStreamScope {
public:
    explicit ArchiveStreamScope(MainState& state) : state_(state) { state_.ArchiveStream.reset(); }
    ~ArchiveStreamScope() { state_.ArchiveStream.reset(); }
    ArchiveStreamScope(const ArchiveStreamScope&) = delete;
    ArchiveStreamScope& operator=(const ArchiveStreamScope&) = delete;

private:
    MainState& state_;
};

}  // namespace quelm
