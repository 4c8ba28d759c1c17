#include "app/CommandLine.h"

#include "core/ExitStatus.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <iostream>

#ifndef TALVINOR_VERSION
#error "the build gives the version"
#endif

namespace talvinor {

namespace {

constexpr const char* Footer = "Exit status: 0 done; 1 failed; 2 wrong command line; 3 the back-up copy on\n"
                               "leaving failed (both files were saved); 128+N stopped by signal N.";

// The innermost command that was named, for its usage line after an error.
const CLI::App* CommandInUse(const CLI::App& app) {
    for (const CLI::App* sub : app.get_subcommands()) return CommandInUse(*sub);
    return &app;
}

std::string UsageOf(const CLI::App& app) {
    std::string name = app.get_parent() ? "talvinor " + app.get_name() : "talvinor";
    return CLI::Formatter().make_usage(&app, name);
}

} // namespace

std::string VersionText() { return std::string("talvinor ") + TALVINOR_VERSION; }

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    CommandLine line;
    CLI::App app{"TALVINOR, a keyboard-driven database of radio frequencies on an 80 x 25 colour\n"
                 "text screen. Without a command it runs the screens on the list (TALVI.DAT) and\n"
                 "settings (TALVINOR.DAT) of the current folder, or of DIR.",
                 "talvinor"};
    app.set_version_flag("--version", VersionText(), "Print the version and exit");
    app.footer(Footer);
    std::string folder;
    app.add_option("DIR", folder, "The folder whose list to open (the current folder by default)");

    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::CallForHelp& e) {
        return {std::nullopt, app.exit(e)};
    } catch (const CLI::CallForVersion& e) {
        return {std::nullopt, app.exit(e)};
    } catch (const CLI::ParseError& e) {
        std::cerr << "talvinor: " << e.what() << "\n" << UsageOf(*CommandInUse(app)) << std::flush;
        return {std::nullopt, ExitUsage};
    }
    if (!folder.empty()) line.screens.folder = folder;
    return {line, ExitSuccess};
}

} // namespace talvinor
