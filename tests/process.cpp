// process.cpp - posix_spawn with the standard streams wired as a test asks.
#include "process.hpp"

#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

extern char** environ;

namespace process {
namespace {

// "what: errno's text", for the step that just failed.
std::string failed(const char* what, int error = errno) {
    return std::string(what) + ": " + std::strerror(error);
}

// A descriptor that is closed when it goes out of scope, or earlier by hand.
class Fd {
  public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(const Fd&)            = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        close();
    }
    void reset(int fd) {
        close();
        fd_ = fd;
    }
    void close() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = -1;
    }
    [[nodiscard]] int get() const {
        return fd_;
    }

  private:
    int fd_ = -1;
};

std::string readAll(int fd) {
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0) {
            text.append(buffer, static_cast<std::size_t>(got));
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else {
            return text; // end of file, or EIO once the terminal's last writer is gone
        }
    }
}

std::string readFrom(int fd) {
    lseek(fd, 0, SEEK_SET);
    return readAll(fd);
}

std::vector<char*> cStrings(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (std::string& s : strings) {
        pointers.push_back(s.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// An anonymous temporary file, for output that is read back once the program is done.
int temporaryFile() {
    char name[]  = "/tmp/tris_process_XXXXXX";
    const int fd = mkstemp(name);
    if (fd >= 0) {
        unlink(name);
    }
    return fd;
}

// The child's standard streams and what the parent keeps to feed and read them.
struct Wiring {
    posix_spawn_file_actions_t actions{};
    Fd inputReader; // the child's standard input, when it is a text
    Fd outputWriter;
    Fd outputReader; // where the parent reads the child's output
    Fd errors;

    Wiring() {
        posix_spawn_file_actions_init(&actions);
    }
    Wiring(const Wiring&)            = delete;
    Wiring& operator=(const Wiring&) = delete;
    ~Wiring() {
        posix_spawn_file_actions_destroy(&actions);
    }
};

// With this process's own standard input closed, pipe() or mkstemp() could hand out
// descriptor 0 and the child's input would then replace its output.
std::string keepStandardInputTaken() {
    if (fcntl(STDIN_FILENO, F_GETFD) == -1 && open("/dev/null", O_RDONLY) != STDIN_FILENO) {
        return failed("open /dev/null as standard input");
    }
    return "";
}

std::string wireInput(Input input, const std::string& text, Wiring& w) {
    switch (input) {
    case Input::Closed:
        posix_spawn_file_actions_addclose(&w.actions, STDIN_FILENO);
        return "";
    case Input::Empty:
        posix_spawn_file_actions_addopen(&w.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        return "";
    case Input::Text:
        break;
    }
    // A file rather than a pipe, so that a text of any length is there before the child
    // starts, read from its beginning.
    w.inputReader.reset(temporaryFile());
    const auto size = static_cast<ssize_t>(text.size());
    if (w.inputReader.get() < 0 || write(w.inputReader.get(), text.data(), text.size()) != size ||
        lseek(w.inputReader.get(), 0, SEEK_SET) != 0) {
        return failed("write standard input");
    }
    posix_spawn_file_actions_adddup2(&w.actions, w.inputReader.get(), STDIN_FILENO);
    return "";
}

std::string wireOutput(Output output, Wiring& w) {
    switch (output) {
    case Output::Pipe: {
        int fds[2];
        if (pipe(fds) != 0) {
            return failed("pipe for standard output");
        }
        w.outputReader.reset(fds[0]);
        w.outputWriter.reset(fds[1]);
        break;
    }
    case Output::File: // read back through a second descriptor once the child is done
        w.outputWriter.reset(temporaryFile());
        w.outputReader.reset(dup(w.outputWriter.get()));
        break;
    case Output::Terminal: {
        termios raw{};
        cfmakeraw(&raw); // no newline translation: the bytes arrive as written
        int reader = -1;
        int writer = -1;
        if (openpty(&reader, &writer, nullptr, &raw, nullptr) != 0) {
            return failed("openpty");
        }
        w.outputReader.reset(reader);
        w.outputWriter.reset(writer);
        break;
    }
    case Output::Full: // every write fails with ENOSPC
        w.outputWriter.reset(open("/dev/full", O_WRONLY));
        break;
    case Output::Closed:
        break;
    }
    if (output == Output::Closed) {
        posix_spawn_file_actions_addclose(&w.actions, STDOUT_FILENO);
    } else if (w.outputWriter.get() < 0) {
        return failed("open standard output");
    } else {
        posix_spawn_file_actions_adddup2(&w.actions, w.outputWriter.get(), STDOUT_FILENO);
    }

    w.errors.reset(temporaryFile());
    if (w.errors.get() < 0) {
        return failed("temporary file for standard error");
    }
    posix_spawn_file_actions_adddup2(&w.actions, w.errors.get(), STDERR_FILENO);
    return "";
}

// The program's argument vector; under a memory or a stack limit, the shell sets it and
// then becomes the program.
std::vector<std::string> argumentsOf(const Launch& launch) {
    std::vector<std::string> argv;
    if (launch.memoryKiB != 0) {
        argv = {"/bin/sh", "-c", R"(ulimit -v "$1" && shift && exec "$0" "$@")", launch.path,
                std::to_string(launch.memoryKiB)};
    } else if (launch.stackKiB != 0) {
        argv = {"/bin/sh", "-c", R"(ulimit -s "$1" && shift && exec "$0" "$@")", launch.path,
                std::to_string(launch.stackKiB)};
    } else {
        argv = {launch.path};
    }
    argv.insert(argv.end(), launch.args.begin(), launch.args.end());
    return argv;
}

// The variables that choose the language of a program's messages: a test says which it
// wants, and never runs in the language of the machine it happens to run on.
bool choosesLanguage(std::string_view name) {
    return name == "LANGUAGE" || name == "LANG" || name.starts_with("LC_");
}

bool given(const std::vector<std::string>& env, std::string_view name) {
    return std::any_of(env.begin(), env.end(), [&](const std::string& e) {
        return std::string_view(e).substr(0, e.find('=')) == name;
    });
}

std::string spawn(const Launch& launch, Wiring& w, pid_t& pid) {
    std::vector<std::string> argv = argumentsOf(launch);
    std::vector<std::string> envp;
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string_view entry = *e;
        const std::string_view name  = entry.substr(0, entry.find('='));
        if (!choosesLanguage(name) && !given(launch.extraEnv, name)) {
            envp.emplace_back(entry);
        }
    }
    envp.insert(envp.end(), launch.extraEnv.begin(), launch.extraEnv.end());
    auto args = cStrings(argv);
    auto env  = cStrings(envp);
    if (const int error =
            posix_spawn(&pid, argv[0].c_str(), &w.actions, nullptr, args.data(), env.data())) {
        return failed("posix_spawn", error);
    }
    w.inputReader.close();
    return "";
}

// Reads a pipe or terminal to its end before waiting, so that a child that writes more
// than a pipe holds is not left blocked; a file is read once the child is done.
std::string collect(Output output, Wiring& w, pid_t pid, Finished& result) {
    w.outputWriter.close();
    if (output == Output::Pipe || output == Output::Terminal) {
        result.out = readAll(w.outputReader.get());
    }
    if (waitpid(pid, &result.status, 0) != pid) {
        return failed("waitpid");
    }
    if (output == Output::File) {
        result.out = readFrom(w.outputReader.get());
    }
    result.err = readFrom(w.errors.get());
    return "";
}

} // namespace

Finished run(const Launch& launch) {
    Finished result;
    Wiring w;
    pid_t pid      = -1;
    result.failure = keepStandardInputTaken();
    if (result.failure.empty()) {
        result.failure = wireInput(launch.input, launch.text, w);
    }
    if (result.failure.empty()) {
        result.failure = wireOutput(launch.output, w);
    }
    if (result.failure.empty()) {
        result.failure = spawn(launch, w, pid);
    }
    if (result.failure.empty()) {
        result.failure = collect(launch.output, w, pid, result);
    }
    return result;
}

int exitStatus(const Finished& f) {
    return WIFEXITED(f.status) ? WEXITSTATUS(f.status) : -1;
}

std::vector<LimitedRun> underRisingMemoryLimits(Launch launch, int fromKiB, int stepKiB,
                                                int toKiB) {
    std::vector<LimitedRun> runs;
    for (int kib = fromKiB; kib <= toKiB; kib += stepKiB) {
        launch.memoryKiB = kib;
        runs.push_back({kib, run(launch)});
        const Finished& last = runs.back().finished;
        if (!last.failure.empty() || exitStatus(last) == 0) {
            break;
        }
    }
    return runs;
}

} // namespace process
