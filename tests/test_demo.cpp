// test_demo.cpp - the demonstration's transcript, byte for byte, however it is run.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace {

const std::string transcript = "Tri Insertion: \n"
                               "[ 3 , 2 , 8 , 4 , 1 , 6 , 7 , 5 ]\n"
                               "[ 1 , 2 , 3 , 4 , 5 , 6 , 7 , 8 ]\n"
                               "Tri Rapide: \n"
                               "[ 3 , 2 , 8 , 4 , 1 , 6 , 7 , 5 ]\n"
                               "[ 1 , 2 , 3 , 4 , 5 , 6 , 7 , 8 ]\n"
                               "Tri Fusion: \n"
                               "[ 3 , 2 , 8 , 4 , 1 , 6 , 7 , 5 ]\n"
                               "[ 1 , 2 , 3 , 4 , 5 , 6 , 7 , 8 ]\n";

enum class Input { Closed, Empty, Text };
enum class Output { Pipe, File, Terminal };

struct Run {
    const char* name;
    std::vector<std::string> args;
    Input input;
    Output output;
    std::vector<std::string> extraEnv;
};

struct Result {
    std::string out;
    int status;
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

std::vector<char*> cStrings(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    pointers.reserve(strings.size() + 1);
    for (std::string& s : strings) {
        pointers.push_back(s.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

Result runDemo(const Run& run) {
    std::vector<std::string> argv = {TRIS_DEMO_PATH};
    argv.insert(argv.end(), run.args.begin(), run.args.end());
    std::vector<std::string> envp;
    for (char** e = environ; *e != nullptr; ++e) {
        envp.emplace_back(*e);
    }
    envp.insert(envp.end(), run.extraEnv.begin(), run.extraEnv.end());

    // With this process's own standard input closed, pipe() or tmpfile() could hand out
    // descriptor 0 and the child's input would then replace its output.
    if (fcntl(STDIN_FILENO, F_GETFD) == -1) {
        EXPECT_EQ(open("/dev/null", O_RDONLY), STDIN_FILENO);
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);

    int inputPipe[2] = {-1, -1};
    switch (run.input) {
    case Input::Closed:
        posix_spawn_file_actions_addclose(&actions, STDIN_FILENO);
        break;
    case Input::Empty:
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
        break;
    case Input::Text:
        EXPECT_EQ(pipe(inputPipe), 0);
        EXPECT_EQ(write(inputPipe[1], "5 4 3\n", 6), 6);
        close(inputPipe[1]);
        posix_spawn_file_actions_adddup2(&actions, inputPipe[0], STDIN_FILENO);
        break;
    }

    int reader      = -1; // where the parent reads the child's output
    int writer      = -1; // the child's standard output
    std::FILE* file = nullptr;
    switch (run.output) {
    case Output::Pipe: {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        reader = fds[0];
        writer = fds[1];
        break;
    }
    case Output::File:
        file   = std::tmpfile();
        writer = fileno(file);
        break;
    case Output::Terminal: {
        termios raw{};
        cfmakeraw(&raw); // no newline translation: the bytes arrive as written
        EXPECT_EQ(openpty(&reader, &writer, nullptr, &raw, nullptr), 0);
        break;
    }
    }
    posix_spawn_file_actions_adddup2(&actions, writer, STDOUT_FILENO);

    auto args = cStrings(argv);
    auto env  = cStrings(envp);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, TRIS_DEMO_PATH, &actions, nullptr, args.data(), env.data()), 0);
    posix_spawn_file_actions_destroy(&actions);
    if (inputPipe[0] >= 0) {
        close(inputPipe[0]);
    }

    Result result{"", -1};
    if (run.output == Output::File) {
        waitpid(pid, &result.status, 0);
        std::rewind(file);
        result.out = readAll(fileno(file));
        std::fclose(file);
    } else {
        close(writer);
        result.out = readAll(reader);
        close(reader);
        waitpid(pid, &result.status, 0);
    }
    return result;
}

void PrintTo(const Run& c, std::ostream* os) {
    *os << c.name;
}

class DemoTranscript : public testing::TestWithParam<Run> {};

TEST_P(DemoTranscript, IsTheNineLinesAndExitStatusZero) {
    const Result r = runDemo(GetParam());
    EXPECT_EQ(r.out, transcript);
    ASSERT_TRUE(WIFEXITED(r.status));
    EXPECT_EQ(WEXITSTATUS(r.status), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, DemoTranscript,
    testing::Values(Run{"ToAPipe", {}, Input::Empty, Output::Pipe, {}},
                    Run{"ToAFile", {}, Input::Empty, Output::File, {}},
                    Run{"ToATerminal", {}, Input::Empty, Output::Terminal, {}},
                    Run{"WithArguments", {"9", "-x", "--help", ""}, Input::Empty, Output::Pipe, {}},
                    Run{"WithInputGiven", {}, Input::Text, Output::Pipe, {}},
                    Run{"WithInputClosed", {}, Input::Closed, Output::Pipe, {}},
                    Run{"WithEnvironment",
                        {},
                        Input::Empty,
                        Output::Pipe,
                        {"LC_ALL=fr_FR.UTF-8", "LANG=fr_FR.UTF-8", "POSIXLY_CORRECT=1"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
