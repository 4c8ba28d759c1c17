#include "print/CupsPrinter.h"

#include "console/Cp437.h"

#include <cstdlib>
#include <cups/cups.h>
#include <string>

namespace talvinor {

namespace {

constexpr int ConnectTimeoutMs = 10000;

bool HasReason(std::string_view reasons, std::string_view keyword) {
    // Keywords may carry a severity suffix (media-empty-error, media-needed-warning).
    size_t start = 0;
    while (start <= reasons.size()) {
        size_t end = reasons.find(',', start);
        if (end == std::string_view::npos) end = reasons.size();
        std::string_view word = reasons.substr(start, end - start);
        if (word.substr(0, keyword.size()) == keyword &&
            (word.size() == keyword.size() || word[keyword.size()] == '-'))
            return true;
        start = end + 1;
    }
    return false;
}

} // namespace

std::optional<ErrorKind> QueueReadiness(int printerState, bool acceptingJobs, std::string_view reasons) {
    if (HasReason(reasons, "media-empty") || HasReason(reasons, "media-needed"))
        return ErrorKind::PrinterOutOfPaper;
    if (printerState == IPP_PSTATE_STOPPED || !acceptingJobs) return ErrorKind::PrinterDeviceFault;
    return std::nullopt;
}

// A scheduler that goes away in mid-job shows as a failed write, not as the end of the
// program: libcups ignores SIGPIPE for the whole process when it is first used.
struct CupsPrinter::Job {
    std::string title;
    http_t* http = nullptr;
    std::string queue; // the default destination, as the scheduler last named it
    int jobId = 0;
    bool documentOpen = false;
    bool askScheduler = true; // before the first line, and again after any failure
    int staleJobId = 0;       // a job left behind by a failed write
    // Everything this print-out has sent so far. The scheduler prints a document only once it
    // has all of it, so a document cut off by a failed write is lost whole; its fresh job
    // starts with these lines, and the paper shows each line once, as a printer port would.
    std::string sent;

    ~Job() { Disconnect(); }

    void Disconnect() {
        if (http) {
            httpClose(http);
        }
        http = nullptr;
        documentOpen = false;
        jobId = 0;
    }

    bool Connect() {
        if (http) return true;
        http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                            ConnectTimeoutMs, nullptr);
        return http != nullptr;
    }

    // Whether the default queue would take a line now, and under which name.
    std::optional<ErrorKind> Ask() {
        if (!Connect()) return ErrorKind::PrinterDeviceFault;
        cups_dest_t* dest = cupsGetNamedDest(http, nullptr, nullptr);
        if (!dest) {
            // No default queue, or the scheduler stopped answering on this connection.
            Disconnect();
            return ErrorKind::PrinterDeviceFault;
        }
        queue = dest->name;
        const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
        const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
        const char* reasons = cupsGetOption("printer-state-reasons", dest->num_options, dest->options);
        auto verdict =
            QueueReadiness(state ? std::atoi(state) : IPP_PSTATE_IDLE,
                           !accepting || std::string_view(accepting) == "true", reasons ? reasons : "");
        cupsFreeDests(1, dest);
        if (verdict) Disconnect();
        return verdict;
    }

    bool OpenDocument() {
        if (!Connect()) return false;
        if (staleJobId != 0) {
            // The old job lost its document with the failed write; its empty remains are not
            // left waiting in the queue.
            cupsCancelJob2(http, queue.c_str(), staleJobId, 0);
            staleJobId = 0;
        }
        jobId = cupsCreateJob(http, queue.c_str(), title.c_str(), 0, nullptr);
        if (jobId == 0) return false;
        if (cupsStartDocument(http, queue.c_str(), jobId, title.c_str(), CUPS_FORMAT_TEXT, 1) !=
            HTTP_STATUS_CONTINUE) {
            staleJobId = jobId;
            return false;
        }
        documentOpen = true;
        return sent.empty() || cupsWriteRequestData(http, sent.data(), sent.size()) == HTTP_STATUS_CONTINUE;
    }

    // After any failure: the connection is not trusted again, and the next line asks first.
    ErrorKind Failed() {
        if (jobId != 0) staleJobId = jobId;
        Disconnect();
        askScheduler = true;
        auto verdict = Ask();
        // The user may take a while at the not-ready message; the retry connects afresh.
        Disconnect();
        return verdict.value_or(ErrorKind::PrinterDeviceFault);
    }
};

CupsPrinter::CupsPrinter() = default;
CupsPrinter::~CupsPrinter() { End(); }

void CupsPrinter::Begin(std::string_view title) {
    End();
    job_ = std::make_unique<Job>();
    job_->title = title;
}

std::optional<ErrorKind> CupsPrinter::Send(std::string_view text, bool lineEnd) {
    if (!job_) Begin("TALVINOR");
    Job& job = *job_;
    // An empty write without a line end prints nothing: it pushes what is buffered on to the
    // scheduler, so that a failure near the end of a print-out still reaches the trap.
    const bool push = text.empty() && !lineEnd;
    if (push && !job.documentOpen && job.sent.empty()) return std::nullopt;
    if (job.askScheduler) {
        if (auto notReady = job.Ask()) return notReady;
        job.askScheduler = false;
    }
    if (!job.documentOpen && !job.OpenDocument()) return job.Failed();

    if (push) {
        if (httpFlushWrite(job.http) < 0) return job.Failed();
        return std::nullopt;
    }
    std::string data = Cp437ToUtf8(text);
    if (lineEnd) data += "\r\n";
    if (cupsWriteRequestData(job.http, data.data(), data.size()) != HTTP_STATUS_CONTINUE) return job.Failed();
    job.sent += data;
    return std::nullopt;
}

void CupsPrinter::End() {
    if (!job_) return;
    if (job_->documentOpen) {
        // Nothing is left to retry once the print-out is over: what the scheduler has, it prints.
        cupsFinishDocument(job_->http, job_->queue.c_str());
    }
    job_.reset();
}

} // namespace talvinor
