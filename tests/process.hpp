// process.hpp - starts one of the project's programs as a user would, and collects its output.
#pragma once

#include <string>
#include <vector>

namespace process {

enum class Input { Closed, Empty, Text };         // standard input: closed, /dev/null, or "5 4 3\n"
enum class Output { Pipe, File, Terminal, Full }; // where standard output goes (Full: /dev/full)

struct Launch {
    std::string path;
    std::vector<std::string> args;
    Input input   = Input::Empty;
    Output output = Output::Pipe;
    std::vector<std::string> extraEnv; // added to this process's environment
};

struct Finished {
    std::string out; // standard output, byte for byte
    std::string err; // standard error
    int status = -1; // as waitpid reports it
};

Finished run(const Launch& launch);

} // namespace process
