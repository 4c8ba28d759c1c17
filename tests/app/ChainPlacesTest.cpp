// Where each program looks for the other, in order: the current folder, beside itself, under
// the prefix it is installed under, and under the prefix the build was configured with.
#include "app/ChainPlaces.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace talvinor {
namespace {

using Places = std::vector<std::filesystem::path>;

struct PlacesCase {
    const char* what;
    std::string name;
    std::string self;
    Places places;
};

const std::string Bin = TALVINOR_REL_BINDIR, Own = TALVINOR_REL_PROGRAMDIR;

// One row a case.
// clang-format off
const PlacesCase Cases[] = {
    {"installed talvinor", "INSTRUCT.EXE", "/opt/t/" + Bin + "/talvinor",
     {"./INSTRUCT.EXE", "/opt/t/" + Bin + "/INSTRUCT.EXE", "/opt/t/" + Own + "/INSTRUCT.EXE",
      TALVINOR_CONFIGURED_INSTRUCT}},
    {"installed instructions", "talvinor", "/opt/t/" + Own + "/INSTRUCT.EXE",
     {"./talvinor", "/opt/t/" + Own + "/talvinor", "/opt/t/" + Bin + "/talvinor", TALVINOR_CONFIGURED_TALVINOR}},
    {"a build folder is no installed layout", "INSTRUCT.EXE", "/home/u/src/build/talvinor",
     {"./INSTRUCT.EXE", "/home/u/src/build/INSTRUCT.EXE", TALVINOR_CONFIGURED_INSTRUCT}},
    {"the instructions outside their own folder", "talvinor", "/opt/t/" + Bin + "/INSTRUCT.EXE",
     {"./talvinor", "/opt/t/" + Bin + "/talvinor", TALVINOR_CONFIGURED_TALVINOR}},
    {"its own place unknown", "INSTRUCT.EXE", "", {"./INSTRUCT.EXE", TALVINOR_CONFIGURED_INSTRUCT}},
    {"a program that is not installed", "mcopy", "/opt/t/" + Bin + "/talvinor", {"./mcopy", "/opt/t/" + Bin + "/mcopy"}},
    {"a name with a folder", "../INSTRUCT.EXE", "/opt/t/" + Bin + "/talvinor", {}},
    {"no name", "", "/opt/t/" + Bin + "/talvinor", {}},
};
// clang-format on

TEST(ChainPlaces, EachProgramLooksForTheOtherInOrder) {
    for (const PlacesCase& c : Cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ChainPlaces(c.name, c.self), c.places);
    }
}

} // namespace
} // namespace talvinor
