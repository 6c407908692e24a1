// process.hpp - starts one of the project's programs as a user would, and collects its output.
#pragma once

#include <string>
#include <vector>

namespace process {

enum class Input { Closed, Empty, Text }; // standard input: closed, /dev/null, or `text`
// Where standard output goes (Full: /dev/full, where every write fails; Closed: nowhere).
enum class Output { Pipe, File, Terminal, Full, Closed };

struct Launch {
    std::string path;
    std::vector<std::string> args{};
    Input input   = Input::Empty;
    Output output = Output::Pipe;
    // NAME=value, for the program's environment: this process's, less LANGUAGE, LANG and
    // LC_* (a test says what language it runs in), each in place of a variable of its name.
    std::vector<std::string> extraEnv{};
    int memoryKiB    = 0;         // if not 0, the program runs under `ulimit -v memoryKiB`
    int stackKiB     = 0;         // if not 0 (and memoryKiB is), under `ulimit -s stackKiB`
    std::string text = "5 4 3\n"; // standard input, for Input::Text
};

struct Finished {
    std::string failure; // the first step of starting or waiting that failed, and why
    std::string out;     // standard output, byte for byte
    std::string err;     // standard error
    int status = -1;     // as waitpid reports it
};

// Starts the program, waits for it and collects what it wrote. When a step on the way
// fails, run stops there and says which in `failure`: check it before anything else.
Finished run(const Launch& launch);

// The exit status, or -1 if the program did not exit (a signal ended it).
int exitStatus(const Finished& f);

// The program run under each address-space limit in turn, from fromKiB up by stepKiB to
// at most toKiB, until a run exits with status 0 or fails to start (see `failure`).
struct LimitedRun {
    int kib;
    Finished finished;
};
std::vector<LimitedRun> underRisingMemoryLimits(Launch launch, int fromKiB, int stepKiB, int toKiB);

} // namespace process
