// scratch.hpp - what the script tests share: a program run with no input, a tool looked
// up on PATH, and a scratch folder of each test's own, read back whole.
#pragma once

#include "process.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace scratch {

process::Finished runProgram(std::string path, std::vector<std::string> args);

// Whether the shell finds the tool on PATH.
bool onPath(const char* tool);

class Folder : public testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Every file and folder under the scratch folder, relative to it, in order.
    [[nodiscard]] std::vector<std::string> listing() const;
    std::filesystem::path root;
};

} // namespace scratch
