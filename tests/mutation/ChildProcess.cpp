/*
 * Starts a program with fork and execve, gathers its output through a pipe until no writer is left
 * or the deadline passes, then reaps it and sorts the way it ended into a ChildResult.
 * Environment, argument strings and pointer arrays are built before the fork, so the child only
 * has to make system calls. Reading and reaping share one deadline, and whichever sees it pass
 * kills the child's process group. The pipe is drained before the wait, because a child blocked on
 * a full pipe would not exit.
 */
#include "ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

extern char** environ;

namespace Mutation {
namespace {

using Clock = std::chrono::steady_clock;

// The prefix compared includes the '=', so an override "PATH=x" replaces an inherited "PATH=y" but
// leaves "PATHS=z" alone. Overrides come first, then what is left of the inherited entries.
std::vector<std::string> MergedEnvironment(const std::vector<std::string>& overrides) {
    std::vector<std::string> merged = overrides;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        std::string inherited = *entry;
        const std::string name = inherited.substr(0, inherited.find('=') + 1);
        bool replaced = false;
        for (const std::string& own : overrides) {
            replaced = replaced || own.compare(0, name.size(), name) == 0;
        }
        if (!replaced) {
            merged.push_back(std::move(inherited));
        }
    }
    return merged;
}

// The pointers lead into the caller's strings, which must stay alive and unchanged until execve
// has used them. The closing null marks the end of the list for execve.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Soft and hard limit get the same value, so an unprivileged program cannot raise it again.
void SetLimit(int resource, rlim_t value) {
    rlimit limit{value, value};
    setrlimit(resource, &limit);
}

// After fork only async-signal-safe calls: everything was prepared before.
[[noreturn]] void BecomeChild(int output, char** arguments, char** environment, const ChildLimits& limits) {
    setpgid(0, 0);
    // The pipe was opened close-on-exec, but copies made by dup2 do not inherit that flag, so
    // these two survive execve.
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
    close(output);
    int devNull = open("/dev/null", O_RDONLY);
    if (devNull >= 0) {
        dup2(devNull, STDIN_FILENO);
        close(devNull);
    }
    SetLimit(RLIMIT_CORE, 0);
    // A frame that never ends burns CPU; a second bound besides the clock.
    SetLimit(RLIMIT_CPU, static_cast<rlim_t>(limits.TimeoutSeconds * 2.0) + 2);
    if (limits.AddressSpace != 0) {
        SetLimit(RLIMIT_AS, limits.AddressSpace);
    }
    execve(arguments[0], arguments, environment);
    // Reached only if execve failed. _exit skips the exit handlers and stream buffers copied from
    // the parent, and 127 is the code that RunChild looks for.
    _exit(127);
}

}  // namespace

ChildResult RunChild(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                     const ChildLimits& limits) {
    ChildResult result;
    std::vector<std::string> argumentStrings = arguments;
    std::vector<std::string> environmentStrings = MergedEnvironment(environment);
    std::vector<char*> argv = Pointers(argumentStrings);
    std::vector<char*> envp = Pointers(environmentStrings);

    int pipeEnds[2];
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        result.Output = std::string("pipe: ") + std::strerror(errno);
        return result;
    }
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline = start + std::chrono::duration_cast<Clock::duration>(
                                                   std::chrono::duration<double>(limits.TimeoutSeconds));
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        result.Output = std::string("fork: ") + std::strerror(errno);
        return result;
    }
    if (pid == 0) {
        close(pipeEnds[0]);
        BecomeChild(pipeEnds[1], argv.data(), envp.data(), limits);
    }
    // Also from here, so that a kill never races the child's own setpgid.
    setpgid(pid, pid);
    // The parent must drop its own write end, or read would not report the end of the output after
    // the child is gone.
    close(pipeEnds[1]);

    bool timedOut = false;
    char buffer[8192];
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) {
            timedOut = true;
            break;
        }
        pollfd wanted{pipeEnds[0], POLLIN, 0};
        const int ready = poll(&wanted, 1, static_cast<int>(left));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready <= 0) {
            continue;
        }
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;  // every writer is gone
        }
        // A full buffer makes room 0, yet reading goes on, since a child stuck on a full pipe
        // would look like a hang.
        const std::size_t room = limits.OutputCap - std::min(limits.OutputCap, result.Output.size());
        result.Output.append(buffer, std::min(room, static_cast<std::size_t>(got)));
    }
    close(pipeEnds[0]);
    // The group cannot be reused before its leader is reaped.
    if (timedOut) {
        kill(-pid, SIGKILL);
    }
    int status = 0;
    for (;;) {
        // After a kill the wait may block; before it, WNOHANG keeps the deadline in force.
        const pid_t done = waitpid(pid, &status, timedOut ? 0 : WNOHANG);
        if (done == pid || (done < 0 && errno != EINTR)) {
            break;
        }
        if (timedOut || done < 0) {
            continue;
        }
        // It closed its output but has not ended yet.
        if (Clock::now() >= deadline) {
            timedOut = true;
            kill(-pid, SIGKILL);
            continue;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    result.Seconds = std::chrono::duration<double>(Clock::now() - start).count();
    // Tested first, because the status of a killed child would otherwise read as a signal of its
    // own.
    if (timedOut) {
        result.How = ChildResult::End::TimedOut;
    } else if (WIFSIGNALED(status)) {
        result.How = ChildResult::End::Signalled;
        result.Signal = WTERMSIG(status);
    } else if (WIFEXITED(status)) {
        result.How = ChildResult::End::Exited;
        result.ExitCode = WEXITSTATUS(status);
        if (result.ExitCode == 127 && result.Output.empty()) {
            result.How = ChildResult::End::NotStarted;
        }
    }
    return result;
}

}  // namespace Mutation
