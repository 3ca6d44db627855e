#include <gtest/gtest.h>

#include <stdexcept>

#include "actions/written_files.h"

namespace quelm::actions {
namespace {

TEST(WrittenFiles, RefusesAFileThatAnEntryOfAnotherNameWrote) {
    WrittenFiles exact(false);
    exact.Claim("p", {"p", "p.tga"});
    EXPECT_NO_THROW(exact.Claim("p", {"p", "p.tga"})) << "an entry of the very same name replaces its files";
    EXPECT_NO_THROW(exact.Claim("P", {"P", "P.tga"})) << "a folder that keeps case holds both";
    try {
        exact.Claim("p.tga", {"p.tga", "p.tga.tga"});
        FAIL() << "p.tga was p's picture";
    } catch (const std::runtime_error& failure) {
        EXPECT_STREQ(failure.what(), "The file p.tga was already written for the entry p in this unpack");
    }
    EXPECT_NO_THROW(exact.Claim("q", {"q"})) << "a refused claim records nothing";
    EXPECT_THROW(exact.Claim(".//p", {".//p"}), std::runtime_error) << "the same place as p";

    WrittenFiles folded(true);
    folded.Claim("HULL_SPR2", {"HULL_SPR2"});
    EXPECT_THROW(folded.Claim("hull_spr2", {"hull_spr2"}), std::runtime_error);
    EXPECT_NO_THROW(folded.Claim("HULL_SPR2", {"HULL_SPR2"}));
}

}  // namespace
}  // namespace quelm::actions
