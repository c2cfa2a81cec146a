#pragma once
// Runs one program to its end with a wall-clock bound, capturing what it
// writes to standard output and standard error together. The program runs in
// a process group of its own, so that a bound that runs out kills it and
// anything it started.
#include <cstddef>
#include <string>
#include <vector>

namespace Mutation {

struct ChildLimits {
    double TimeoutSeconds = 5.0;
    // Address space in bytes; 0 leaves it alone (the sanitizers reserve far
    // more address space than they use, so they are bounded by their own
    // options instead).
    std::size_t AddressSpace = 0;
    // Output beyond this is read and dropped; an error may quote a string of
    // a megabyte more than once.
    std::size_t OutputCap = 16 * 1024 * 1024;
};

struct ChildResult {
    enum class End { Exited, Signalled, TimedOut, NotStarted };
    End How = End::NotStarted;
    int ExitCode = -1;
    int Signal = 0;
    double Seconds = 0.0;
    std::string Output;
};

// `environment` entries ("NAME=value") replace those of this process with
// the same name; the rest are inherited.
ChildResult RunChild(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                     const ChildLimits& limits);

}  // namespace Mutation
