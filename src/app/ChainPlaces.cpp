#include "app/ChainPlaces.h"

#include <algorithm>
#include <optional>

#if !defined(TALVINOR_INSTALL_PREFIX) || !defined(TALVINOR_INSTALL_BINDIR) ||                                \
    !defined(TALVINOR_INSTALL_PROGRAMDIR)
#error "the build gives the installed folders"
#endif

namespace talvinor {

namespace {

namespace fs = std::filesystem;

struct InstalledProgram {
    std::string_view name;
    fs::path folder; // below the prefix, or absolute when configured so
};

// talvinor goes on the PATH; INSTRUCT.EXE in a folder of the program's own, off it.
const InstalledProgram Installed[] = {
    {"talvinor", TALVINOR_INSTALL_BINDIR},
    {"INSTRUCT.EXE", TALVINOR_INSTALL_PROGRAMDIR},
};

const InstalledProgram* Find(std::string_view name) {
    for (const auto& program : Installed)
        if (program.name == name) return &program;
    return nullptr;
}

// The prefix that `self` is installed under, when it lies in its own installed folder.
std::optional<fs::path> PrefixOf(const fs::path& self, const fs::path& ownFolder) {
    if (self.empty() || ownFolder.is_absolute()) return std::nullopt;
    fs::path folder = self.lexically_normal().parent_path();
    const std::vector<fs::path> parts(ownFolder.begin(), ownFolder.end());
    for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
        if (folder.filename() != *part) return std::nullopt;
        folder = folder.parent_path();
    }
    return folder;
}

} // namespace

std::vector<fs::path> ChainPlaces(std::string_view name, const fs::path& self) {
    if (name.empty() || name.find('/') != std::string_view::npos) return {};
    std::vector<fs::path> places = {fs::path(".") / name};
    if (!self.empty()) places.push_back(self.parent_path() / name);

    if (const InstalledProgram* target = Find(name)) {
        // The prefix given at install time (cmake --install --prefix, DESTDIR, a package) need
        // not be the configured one, so the other program is looked for first under the prefix
        // this one is installed under, and only then under the configured prefix.
        const auto other = std::find_if(std::begin(Installed), std::end(Installed),
                                        [&](const InstalledProgram& p) { return p.name != name; });
        if (auto prefix = PrefixOf(self, other->folder)) places.push_back(*prefix / target->folder / name);
        places.push_back(fs::path(TALVINOR_INSTALL_PREFIX) / target->folder / name);
    }

    std::vector<fs::path> distinct;
    for (const auto& place : places)
        if (std::find(distinct.begin(), distinct.end(), place) == distinct.end()) distinct.push_back(place);
    return distinct;
}

} // namespace talvinor
