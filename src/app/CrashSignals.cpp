#include "app/CrashSignals.h"

#include <csignal>
#include <cstddef>
#include <initializer_list>

namespace talvinor {

namespace {

void (*restore)() = nullptr;

// A stack overflow leaves no stack for the handler: it runs on a stack of its own.
alignas(16) char handlerStack[64 * 1024];

extern "C" void OnCrash(int signal) {
    if (restore) restore();
    // SA_RESETHAND has put the default action back; the signal stays blocked until the
    // handler returns, then ends the program as it would have without us.
    raise(signal);
}

} // namespace

void InstallCrashHandlers(void (*restoreTerminal)()) {
    restore = restoreTerminal;
    stack_t stack{};
    stack.ss_sp = handlerStack;
    stack.ss_size = sizeof handlerStack;
    sigaltstack(&stack, nullptr);

    struct sigaction action {};
    action.sa_handler = OnCrash;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND | SA_ONSTACK;
    for (int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(signal, &action, nullptr);
}

} // namespace talvinor
