// Unpacking a listed archive into entry files, TGA pictures and a manifest.
#pragma once

#include <optional>
#include <string>

#include "core/main_state.h"
#include "core/user_interface.h"
#include "platform/file.h"

namespace quelm::images {

struct UnpackOptions {
    // The window unpacks only tables of two entries or more; the command line
    // unpacks any.
    bool anyEntryCount = false;
};

// The open button: lists an archive, then always hands over to the unpack.
void ToolButton2Click(MainState& state, UserInterface& ui);

// Unpacks the archive at CurrentArchivePath as the table lists it into the
// folder chosen through the Save dialog; the manifest is BASENAME.txt.
void MakeNNT(MainState& state, UserInterface& ui, const std::string& baseName, UnpackOptions options = {});

// Writes one entry file and its manifest line. Reports its own failure
// ("Error saving image block NAME") and then hands back nothing.
std::optional<std::string> SaveImageBlock(platform::File& archive, UserInterface& ui, const std::string& folder,
                                          const std::string& name, std::int32_t offset, std::int32_t size,
                                          platform::File& manifest);

}  // namespace quelm::images
