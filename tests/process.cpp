// process.cpp - posix_spawn with the standard streams wired as a test asks.
#include "process.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <pty.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

extern char** environ;

namespace process {
namespace {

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

std::string readFile(std::FILE* file) {
    std::rewind(file);
    std::string text = readAll(fileno(file));
    std::fclose(file);
    return text;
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

} // namespace

Finished run(const Launch& launch) {
    std::vector<std::string> argv = {launch.path};
    argv.insert(argv.end(), launch.args.begin(), launch.args.end());
    std::vector<std::string> envp;
    for (char** e = environ; *e != nullptr; ++e) {
        envp.emplace_back(*e);
    }
    envp.insert(envp.end(), launch.extraEnv.begin(), launch.extraEnv.end());

    // With this process's own standard input closed, pipe() or tmpfile() could hand out
    // descriptor 0 and the child's input would then replace its output.
    if (fcntl(STDIN_FILENO, F_GETFD) == -1) {
        EXPECT_EQ(open("/dev/null", O_RDONLY), STDIN_FILENO);
    }

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);

    int inputPipe[2] = {-1, -1};
    switch (launch.input) {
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
    switch (launch.output) {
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
    case Output::Full: // every write fails with ENOSPC
        writer = open("/dev/full", O_WRONLY);
        EXPECT_GE(writer, 0);
        break;
    }
    posix_spawn_file_actions_adddup2(&actions, writer, STDOUT_FILENO);
    std::FILE* errors = std::tmpfile();
    posix_spawn_file_actions_adddup2(&actions, fileno(errors), STDERR_FILENO);

    auto args = cStrings(argv);
    auto env  = cStrings(envp);
    pid_t pid = -1;
    EXPECT_EQ(posix_spawn(&pid, launch.path.c_str(), &actions, nullptr, args.data(), env.data()),
              0);
    posix_spawn_file_actions_destroy(&actions);
    if (inputPipe[0] >= 0) {
        close(inputPipe[0]);
    }

    Finished result;
    if (launch.output == Output::File) {
        waitpid(pid, &result.status, 0);
        result.out = readFile(file);
    } else if (launch.output == Output::Full) {
        close(writer);
        waitpid(pid, &result.status, 0);
    } else {
        close(writer);
        result.out = readAll(reader);
        close(reader);
        waitpid(pid, &result.status, 0);
    }
    result.err = readFile(errors);
    return result;
}

} // namespace process
