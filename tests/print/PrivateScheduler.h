#pragma once
// A print scheduler of the tests' own: cupsd with its configuration, spool, logs and socket in
// a fresh temporary folder, one raw queue as its default destination whose backend appends
// every job to a file there. The machine's own printing setup is never read or changed.
// Header-only, because the benchmarks use it too.

#include <chrono>
#include <cstdlib>
#include <cups/cups.h>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <pwd.h>
#include <signal.h>
#include <stdexcept>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace talvinor::test {

struct SchedulerSetup {
    bool queue = true;   // the default queue; without it the scheduler has no destination
    std::string reasons; // printer-state-reasons the queue starts with, e.g. media-empty-error
};

class PrivateScheduler {
public:
    static constexpr const char* Daemon = "/usr/sbin/cupsd";
    static constexpr const char* Queue = "talvitest";

    // Why a scheduler cannot be had on this machine, or empty when it can.
    static std::string Unavailable() {
        if (access(Daemon, X_OK) != 0) return "cupsd is not installed (Debian package cups-daemon)";
        return {};
    }

    explicit PrivateScheduler(SchedulerSetup setup = {}) : setup_(std::move(setup)) {
        std::string pattern = (std::filesystem::temp_directory_path() / "talvinor-cups-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder for the scheduler");
        dir_ = pattern;
        // The scheduler hands the folder to its own unprivileged user for some of its parts.
        chmod(dir_.c_str(), 0755);
        WriteConfiguration();
        Start();
        // This process's printing goes to this scheduler, whatever the environment names.
        cupsSetServer(Socket().c_str());
        unsetenv("PRINTER");
        unsetenv("LPDEST");
    }

    ~PrivateScheduler() {
        Kill(SIGTERM);
        if (Socket() == cupsServer()) cupsSetServer(nullptr);
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }

    PrivateScheduler(const PrivateScheduler&) = delete;
    PrivateScheduler& operator=(const PrivateScheduler&) = delete;

    std::string Socket() const { return (dir_ / "cups.sock").string(); }
    const std::filesystem::path& Folder() const { return dir_; }

    // Every byte the queue has put out, all jobs one after another.
    std::string Printed() const {
        std::ifstream in(dir_ / "printed.out", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The queue stopped (jobs are held) or started again; refusing or taking new jobs.
    bool Pause() { return AdminRequest(IPP_OP_PAUSE_PRINTER); }
    bool Resume() { return AdminRequest(IPP_OP_RESUME_PRINTER); }
    bool Reject() { return AdminRequest(IPP_OP_CUPS_REJECT_JOBS); }
    bool Accept() { return AdminRequest(IPP_OP_CUPS_ACCEPT_JOBS); }

    // Waits until the scheduler has no job left to print; false after the timeout.
    bool WaitUntilIdle(std::chrono::milliseconds timeout = std::chrono::seconds(20)) const {
        auto end = std::chrono::steady_clock::now() + timeout;
        do {
            int active = CountJobs(CUPS_WHICHJOBS_ACTIVE);
            if (active == 0) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while (std::chrono::steady_clock::now() < end);
        return false;
    }

    // Jobs that ran to their end, and all the scheduler knows of (-1: it did not answer).
    int CompletedJobs() const { return CountJobs(CUPS_WHICHJOBS_COMPLETED); }
    int AllJobs() const { return CountJobs(CUPS_WHICHJOBS_ALL); }
    std::string LastJobTitle() const {
        std::string title;
        WithConnection([&](http_t* http) {
            cups_job_t* jobs = nullptr;
            int n = cupsGetJobs2(http, &jobs, nullptr, 0, CUPS_WHICHJOBS_ALL);
            int newest = 0;
            for (int i = 0; i < n; ++i)
                if (jobs[i].id > newest) newest = jobs[i].id, title = jobs[i].title ? jobs[i].title : "";
            cupsFreeJobs(n, jobs);
        });
        return title;
    }

    // The scheduler killed outright, as by a crash, and started again on the same folder.
    void Crash() { Kill(SIGKILL); }
    void Start() {
        std::string conf = (dir_ / "conf" / "cupsd.conf").string();
        std::string files = (dir_ / "conf" / "cups-files.conf").string();
        pid_ = fork();
        if (pid_ == 0) {
            // A test that dies takes its scheduler with it.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            int log = open((dir_ / "log" / "stderr").c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
            if (log >= 0) dup2(log, 1), dup2(log, 2);
            execl(Daemon, Daemon, "-f", "-c", conf.c_str(), "-s", files.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                throw std::runtime_error("cupsd ended at start-up:\n" + LogTail());
            }
            if (AllJobs() >= 0) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        throw std::runtime_error("cupsd did not answer within 15 s:\n" + LogTail());
    }

    std::string LogTail() const {
        std::string text;
        for (const char* name : {"stderr", "error_log"}) {
            std::ifstream in(dir_ / "log" / name);
            text += std::string(std::istreambuf_iterator<char>(in), {});
        }
        return text.size() > 4000 ? text.substr(text.size() - 4000) : text;
    }

private:
    void Kill(int signal) {
        if (pid_ <= 0) return;
        kill(pid_, signal);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
    }

    static void WriteFile(const std::filesystem::path& file, const std::string& text, mode_t mode = 0644) {
        std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
        chmod(file.c_str(), mode);
    }

    void WriteConfiguration() {
        for (const char* sub :
             {"conf", "conf/ppd", "spool", "spool/tmp", "cache", "state", "log", "bin/backend"})
            std::filesystem::create_directories(dir_ / sub);
        // Filters and helpers the scheduler may look for come from the installed ones.
        for (const char* sub : {"filter", "daemon", "driver", "cgi-bin", "monitor", "notifier"})
            std::filesystem::create_directory_symlink(std::filesystem::path("/usr/lib/cups") / sub,
                                                      dir_ / "bin" / sub);
        // A raw queue with a file: device writes nothing, and the file backend truncates its
        // file at every job: this backend appends what it is given.
        WriteFile(
            dir_ / "bin" / "backend" / "talvitest",
            "#!/bin/sh\n"
            "if [ $# -eq 0 ]; then echo 'file talvitest \"Unknown\" \"Appends to a file\"'; exit 0; fi\n"
            "out=\"${DEVICE_URI#talvitest:}\"\n"
            "if [ $# -ge 6 ]; then cat \"$6\" >> \"$out\"; else cat >> \"$out\"; fi\n",
            0700);
        std::string d = dir_.string();
        WriteFile(dir_ / "conf" / "cupsd.conf",
                  "LogLevel warn\n"
                  "Listen " +
                      Socket() +
                      "\n"
                      "Browsing No\n"
                      "WebInterface No\n"
                      "DefaultAuthType None\n"
                      "<Location />\nOrder allow,deny\nAllow all\n</Location>\n"
                      "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n");
        std::string files = "ServerRoot " + d +
                            "/conf\n"
                            "StateDir " +
                            d +
                            "/state\n"
                            "CacheDir " +
                            d +
                            "/cache\n"
                            "RequestRoot " +
                            d +
                            "/spool\n"
                            "TempDir " +
                            d +
                            "/spool/tmp\n"
                            "ServerBin " +
                            d +
                            "/bin\n"
                            "DataDir /usr/share/cups\n"
                            "DocumentRoot /usr/share/cups/doc-root\n"
                            "AccessLog " +
                            d +
                            "/log/access_log\n"
                            "ErrorLog " +
                            d +
                            "/log/error_log\n"
                            "PageLog " +
                            d +
                            "/log/page_log\n"
                            "Printcap " +
                            d + "/printcap\n";
        if (geteuid() != 0) {
            // Not root: the scheduler and its backend run as this user.
            if (passwd* pw = getpwuid(geteuid())) files += std::string("User ") + pw->pw_name + "\n";
            if (group* gr = getgrgid(getegid())) files += std::string("Group ") + gr->gr_name + "\n";
        }
        WriteFile(dir_ / "conf" / "cups-files.conf", files);
        if (!setup_.queue) return;
        std::string queue = std::string("<DefaultPrinter ") + Queue + ">\nDeviceURI talvitest:" + d +
                            "/printed.out\nState Idle\n";
        if (!setup_.reasons.empty()) queue += "Reason " + setup_.reasons + "\n";
        WriteFile(dir_ / "conf" / "printers.conf", queue + "Accepting Yes\nShared No\n</DefaultPrinter>\n");
    }

    template <typename F> bool WithConnection(F&& use) const {
        http_t* http =
            httpConnect2(Socket().c_str(), 0, nullptr, AF_LOCAL, HTTP_ENCRYPTION_NEVER, 1, 5000, nullptr);
        if (!http) return false;
        use(http);
        httpClose(http);
        return true;
    }

    int CountJobs(int which) const {
        int count = -1;
        WithConnection([&](http_t* http) {
            cups_job_t* jobs = nullptr;
            count = cupsGetJobs2(http, &jobs, nullptr, 0, which);
            cupsFreeJobs(count > 0 ? count : 0, jobs);
            if (count < 0 && cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE) count = 0;
        });
        return count;
    }

    bool AdminRequest(ipp_op_t op) {
        bool ok = false;
        WithConnection([&](http_t* http) {
            ipp_t* request = ippNewRequest(op);
            std::string uri = std::string("ipp://localhost/printers/") + Queue;
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri.c_str());
            ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr,
                         cupsUser());
            ippDelete(cupsDoRequest(http, request, "/admin/"));
            ok = cupsLastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
        });
        return ok;
    }

    SchedulerSetup setup_;
    std::filesystem::path dir_;
    pid_t pid_ = -1;
};

} // namespace talvinor::test
