// scratch.cpp - a program run with no input, a tool on PATH, a scratch folder per test.
#include "scratch.hpp"

#include <algorithm>
#include <cstdlib> // mkdtemp

namespace scratch {

namespace fs = std::filesystem;

// Runs programs with empty input and piped output, and gives each test a folder that SetUp makes,
// listing reads and TearDown deletes.
process::Finished runProgram(std::string path, std::vector<std::string> args) {
    return process::run(
        {std::move(path), std::move(args), process::Input::Empty, process::Output::Pipe, {}});
}

bool onPath(const char* tool) {
    // The tool arrives as $0, so its name is not parsed as shell code.
    const process::Finished f = runProgram("/bin/sh", {"-c", "command -v \"$0\"", tool});
    return f.failure.empty() && process::exitStatus(f) == 0;
}

void Folder::SetUp() {
    std::string name = (fs::temp_directory_path() / "tris_scratch_XXXXXX").string();
    // mkdtemp overwrites the X's in place, so root is set afterwards.
    ASSERT_NE(mkdtemp(name.data()), nullptr);
    root = name;
}

void Folder::TearDown() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

std::vector<std::string> Folder::listing() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        names.push_back(fs::relative(entry.path(), root).string());
    }
    // Directory iteration has no set order.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace scratch
