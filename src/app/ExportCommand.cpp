#include "app/ExportCommand.h"

#include "app/ListFiles.h"
#include "core/ExitStatus.h"
#include "interchange/ExportList.h"
#include "interchange/ReadList.h"

#include <cstdio>

namespace talvinor {

int RunExport(const ExportOptions& options) {
    auto fail = [](const std::string& message) {
        std::fprintf(stderr, "talvinor: %s\n", message.c_str());
        return ExitFailure;
    };
    if (auto why = WhyNotFolder(options.folder)) return fail(*why);
    const ListFormat format = FormatNamed(options.format).value_or(ListFormat::Csv);
    std::optional<Mode> mode;
    if (options.mode) mode = ModeNamed(*options.mode);

    // A running program's save replaces TALVI.DAT whole, so the list read here is whole too.
    std::vector<FrequencyEntry> list;
    if (auto error = ReadListOf(options.folder, list)) return fail(error->Message() + "; nothing was exported");
    ExportedList exported = ExportList(list, format, mode);
    if (auto error = WriteOutput(options.file, exported.text, options.folder))
        return fail(error->Message() + "; nothing was exported");

    // The report keeps out of the way of a list written to standard output.
    FILE* report = options.file == StandardStream ? stderr : stdout;
    if (!options.quiet)
        for (const ExportNotice& notice : exported.notices) std::fprintf(report, "%s\n", NoticeLine(notice).c_str());
    const int notWritten = static_cast<int>(list.size()) - exported.written;
    std::fprintf(report, "%d %s written%s\n", exported.written, exported.written == 1 ? "entry" : "entries",
                 notWritten > 0 ? (", " + std::to_string(notWritten) + " not written").c_str() : "");
    return ExitSuccess;
}

} // namespace talvinor
