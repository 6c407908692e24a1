// test_demo.cpp - the demonstration's transcript, byte for byte, however it is run.
#include "process.hpp"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <string>
#include <vector>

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

using process::Input;
using process::Output;

struct DemoRun {
    const char* name;
    std::vector<std::string> args;
    Input input;
    Output output;
    std::vector<std::string> extraEnv;
};

void PrintTo(const DemoRun& c, std::ostream* os) {
    *os << c.name;
}

class DemoTranscript : public testing::TestWithParam<DemoRun> {};

TEST_P(DemoTranscript, IsTheNineLinesAndExitStatusZero) {
    const DemoRun& run = GetParam();
    const process::Finished r =
        process::run({TRIS_DEMO_PATH, run.args, run.input, run.output, run.extraEnv});
    EXPECT_EQ(r.out, transcript);
    EXPECT_EQ(r.err, "");
    ASSERT_TRUE(WIFEXITED(r.status));
    EXPECT_EQ(WEXITSTATUS(r.status), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, DemoTranscript,
    testing::Values(DemoRun{"ToAPipe", {}, Input::Empty, Output::Pipe, {}},
                    DemoRun{"ToAFile", {}, Input::Empty, Output::File, {}},
                    DemoRun{"ToATerminal", {}, Input::Empty, Output::Terminal, {}},
                    DemoRun{
                        "WithArguments", {"9", "-x", "--help", ""}, Input::Empty, Output::Pipe, {}},
                    DemoRun{"WithInputGiven", {}, Input::Text, Output::Pipe, {}},
                    DemoRun{"WithInputClosed", {}, Input::Closed, Output::Pipe, {}},
                    DemoRun{"WithEnvironment",
                            {},
                            Input::Empty,
                            Output::Pipe,
                            {"LC_ALL=fr_FR.UTF-8", "LANG=fr_FR.UTF-8", "POSIXLY_CORRECT=1"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
