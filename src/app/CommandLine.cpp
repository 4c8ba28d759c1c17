/*
 * Turns the shell's arguments into a CommandLine through CLI11. ParseCommandLine declares the
 * screens' options and the two subcommands, parses, then copies the optional values over the
 * defaults and checks the combinations that the parser's own checks do not cover. A result with a
 * line is to be carried out; one without has already printed its answer, and its status is the
 * exit status. CommandInUse and UsageOf choose the usage line shown under a parsing error.
 */
#include "app/CommandLine.h"

#include "core/ExitStatus.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cstdio>
#include <iostream>

#ifndef TALVINOR_VERSION
#error "the build gives the version"
#endif

namespace talvinor {

namespace {

constexpr const char* Footer = "Exit status: 0 done; 1 failed; 2 wrong command line; 3 the back-up copy on\n"
                               "leaving failed (both files were saved); 128+N stopped by signal N.";
constexpr const char* CommandFooter = "Exit status: 0 done; 1 failed, and nothing was written; 2 wrong command line.";

// The innermost command that was named, for its usage line after an error.
const CLI::App* CommandInUse(const CLI::App& app) {
    // The loop returns in its first pass: it goes down into the first subcommand parsed, and an
    // app without one is itself the answer. An error in "talvinor import" thus shows the usage of
    // import, not of talvinor.
    for (const CLI::App* sub : app.get_subcommands()) return CommandInUse(*sub);
    return &app;
}

std::string UsageOf(const CLI::App& app) {
    // Only a subcommand has a parent, so import is shown as "talvinor import".
    std::string name = app.get_parent() ? "talvinor " + app.get_name() : "talvinor";
    return CLI::Formatter().make_usage(&app, name);
}

} // namespace

std::string VersionText() { return std::string("talvinor ") + TALVINOR_VERSION; }

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& arguments) {
    // The options bind to fields of this object by reference and parsing writes through them, so
    // it has to exist before app and until parsing ends.
    CommandLine line;
    CLI::App app{"TALVINOR, a keyboard-driven database of radio frequencies on an 80 x 25 colour\n"
                 "text screen. Without a command it runs the screens on the list (TALVI.DAT) and\n"
                 "settings (TALVINOR.DAT) of the current folder, or of DIR.",
                 "talvinor"};
    app.set_version_flag("--version", VersionText(), "Print the version and exit");
    app.footer(Footer);
    std::string folder;
    app.add_option("DIR", folder, "The folder whose list to open (the current folder by default)");
    std::string rig;
    app.add_option("--rig", rig,
                   "The receiver that Enter on the main screen tunes\n"
                   "to the highlighted entry, by the rigctl protocol\n"
                   "(rigctld: port 4532, gqrx: 7356; [::1]:4532 for\n"
                   "IPv6). Also TALVINOR_RIG=HOST:PORT in the\n"
                   "environment. Without either, Enter does nothing.")
        ->option_text("HOST:PORT")
        ->envname("TALVINOR_RIG");

    const std::vector<std::string> formats = {"gqrx", "chirp", "sdrpp", "csv"};
    // These stay empty when the option is not given, so that the defaults in ImportOptions are
    // replaced only by a value from the user.
    std::string importFolder, importFormat, listName;
    CLI::App* import = app.add_subcommand(
        "import", "Add a gqrx, CHIRP, SDR++ or CSV list file's entries to the folder's list");
    import->set_version_flag("--version", VersionText(), "Print the version and exit");
    import->footer(std::string("The entries go after the list's own (TALVI.DAT), in the file's order; every entry\n"
                               "refused, skipped or cut is reported, then a summary. All or nothing: the list is\n"
                               "replaced at once, or not at all.\n") +
                   CommandFooter);
    import->add_option("FILE", line.import.file, "The list file, or - for standard input")->required();
    import->add_option("--folder", importFolder, "The folder whose list to add to (the current folder by default)");
    import->add_option("--format", importFormat, "The file's format, where its content does not tell it")
        ->check(CLI::IsMember(formats));
    import->add_option("--list", listName, "The list to take from a whole SDR++ configuration\n"
                                           "(by default its only list, or the selected one)");
    import->add_flag("--dry-run", line.import.dryRun, "Report what would be added and write nothing");
    import->add_flag("--quiet", line.import.quiet, "Print only the summary line");

    std::string exportFolder, mode;
    CLI::App* exportList = app.add_subcommand(
        "export", "Write the folder's whole list as a gqrx, CHIRP, SDR++ or CSV list file");
    exportList->set_version_flag("--version", VersionText(), "Print the version and exit");
    exportList->footer(std::string("The file is written whole and at once. A receiver's mode and bandwidth go by band\n"
                                   "unless --mode names one; plain CSV holds none.\n") +
                       CommandFooter);
    exportList->add_option("FORMAT", line.exportList.format, "gqrx, chirp, sdrpp or csv")
        ->required()
        ->check(CLI::IsMember(formats));
    exportList->add_option("FILE", line.exportList.file, "The file to write, or - for standard output")->required();
    exportList->add_option("--folder", exportFolder, "The folder whose list to write (the current folder by default)");
    exportList->add_option("--mode", mode, "One mode for every entry: am, nfm, wfm, usb, lsb or cw")
        ->check(CLI::IsMember({"am", "nfm", "wfm", "usb", "lsb", "cw"}));
    exportList->add_flag("--quiet", line.exportList.quiet, "Print only the summary line");

    // CLI11 takes a vector of arguments last first and consumes it, so a reversed copy is handed
    // over: import, a.csv, --quiet goes in as --quiet, a.csv, import.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    // Help and version requests are kinds of ParseError in CLI11, so their handlers must come
    // before the general one, or --help would end as a usage error.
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
    // The receiver is the screens' alone: the environment's is no concern of a command.
    const bool rigGiven = std::any_of(arguments.begin(), arguments.end(), [](const std::string& a) {
        // rig may also have come from TALVINOR_RIG, so only the arguments tell whether the option
        // was typed, as --rig HOST:PORT or --rig=HOST:PORT.
        return a == "--rig" || a.rfind("--rig=", 0) == 0;
    });
    if (import->parsed()) {
        line.command = CommandLine::Command::Import;
        if (!importFolder.empty()) line.import.folder = importFolder;
        if (!importFormat.empty()) line.import.format = importFormat;
        if (!listName.empty()) line.import.list = listName;
    } else if (exportList->parsed()) {
        line.command = CommandLine::Command::Export;
        if (!exportFolder.empty()) line.exportList.folder = exportFolder;
        if (!mode.empty()) line.exportList.mode = mode;
        // This depends on two options together, so it can be tested only after parsing.
        if (line.exportList.mode && line.exportList.format == "csv") {
            std::cerr << "talvinor: --mode: plain CSV holds no mode\n" << UsageOf(*exportList) << std::flush;
            return {std::nullopt, ExitUsage};
        }
    } else if (!folder.empty()) {
        line.screens.folder = folder;
    }
    if (line.command != CommandLine::Command::Screens) {
        // A typed --rig is refused, but a receiver from the environment is passed over without
        // even being parsed, so a bad TALVINOR_RIG does not stop an import.
        if (rigGiven) {
            std::cerr << "talvinor: --rig is for the screens, not for a command\n" << UsageOf(app) << std::flush;
            return {std::nullopt, ExitUsage};
        }
    } else if (!rig.empty()) {
        // An address that does not parse ends the run instead of starting the screens without a
        // receiver; the message names the option or the variable, whichever supplied it.
        std::string why;
        line.screens.rig = ParseRigAddress(rig, why);
        if (!line.screens.rig) {
            std::cerr << "talvinor: " << (rigGiven ? "--rig" : "TALVINOR_RIG") << ": " << why << "\n"
                      << UsageOf(app) << std::flush;
            return {std::nullopt, ExitUsage};
        }
    }
    return {line, ExitSuccess};
}

} // namespace talvinor
