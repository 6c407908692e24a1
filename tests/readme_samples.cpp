// readme_samples.cpp - checks the README's samples and its cited lines of src/tris.cpp
// against the programs and the source, or with --write writes them as they now are.
//
//   tris_readme [--write] README.md src/tris.cpp TRIS_DEMO TRIS_TRACE [DOC.md...]
//
// Each DOC.md (the files of docs/) is checked as the README is, its links from its own
// folder. Exits 0 when every file is as the programs print it (after --write, once
// written) and its links lead to files and headings that exist, 1 when a sample or
// citation is stale (without --write), cannot be worked out, or a link is broken, 2 on bad
// arguments or a file that cannot be read or written.
#include "readme.hpp"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace {

std::optional<std::string> contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    return std::string{std::istreambuf_iterator<char>(file), {}};
}

// Checks or rewrites one file: false when it is stale (without --write) or broken, or
// cannot be written; `failed` set when it cannot be read or written.
bool refreshed(const std::filesystem::path& path, const std::filesystem::path& root,
               const std::string& code, const std::span<char*>& programs, bool write,
               bool& failed) {
    const std::optional<std::string> text = contents(path.string());
    if (!text) {
        std::cerr << "tris_readme: cannot read " << path.string() << "\n";
        failed = true;
        return false;
    }
    const std::string name    = path.lexically_relative(root).string();
    const readme::Refreshed r = readme::refresh(*text, {code, programs[0], programs[1]}, name);
    std::vector<std::string> errors = r.errors;
    for (std::string& broken : readme::brokenLinks(*text, name, root)) {
        errors.push_back(std::move(broken));
    }
    for (const std::string& e : errors) {
        std::cerr << e << "\n";
    }
    if (write) {
        if (r.text != *text) {
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            if (!(out << r.text) || !out.flush()) {
                std::cerr << "tris_readme: cannot write " << path.string() << "\n";
                failed = true;
                return false;
            }
        }
        std::cout << path.string() << ": " << r.stale.size() << " stale, rewritten (of "
                  << r.commands.size() << " samples and " << r.citations
                  << " cited lines of src/tris.cpp)\n";
    } else {
        for (const std::string& s : r.stale) {
            std::cerr << s << "\n";
        }
    }
    return errors.empty() && (write || r.stale.empty());
}

} // namespace

int main(int argc, char** argv) {
    std::span<char*> args(argv + 1, static_cast<std::size_t>(argc - 1));
    const bool write = !args.empty() && std::string(args.front()) == "--write";
    if (write) {
        args = args.subspan(1);
    }
    if (args.size() < 4) {
        std::cerr << "usage: tris_readme [--write] README.md src/tris.cpp TRIS_DEMO TRIS_TRACE "
                     "[DOC.md...]\n";
        return 2;
    }
    const std::optional<std::string> code = contents(args[1]);
    if (!code) {
        std::cerr << "tris_readme: cannot read " << args[1] << "\n";
        return 2;
    }
    const std::filesystem::path readmePath = args[0];
    const std::filesystem::path root       = readmePath.parent_path();
    bool failed                            = false;
    bool clean = refreshed(readmePath, root, *code, args.subspan(2, 2), write, failed);
    for (char* doc : args.subspan(4)) {
        clean = refreshed(doc, root, *code, args.subspan(2, 2), write, failed) && clean;
    }
    if (failed) {
        return 2;
    }
    if (!clean && !write) {
        std::cerr << "to rewrite them: cmake --build --preset release --target readme_samples\n";
    }
    return clean ? 0 : 1;
}
