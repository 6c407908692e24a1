// readme_samples.cpp - checks the README's samples and its cited lines of src/tris.cpp
// against the programs and the source, or with --write writes them as they now are.
//
//   tris_readme [--write] README.md src/tris.cpp TRIS_DEMO TRIS_TRACE
//
// Exits 0 when the README is as the programs print it (after --write, once written), 1 when
// a sample or citation is stale (without --write) or cannot be worked out, 2 on bad
// arguments or a file that cannot be read or written.
#include "readme.hpp"

#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <span>
#include <string>

namespace {

std::optional<std::string> contents(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    return std::string{std::istreambuf_iterator<char>(file), {}};
}

} // namespace

int main(int argc, char** argv) {
    std::span<char*> args(argv + 1, static_cast<std::size_t>(argc - 1));
    const bool write = !args.empty() && std::string(args.front()) == "--write";
    if (write) {
        args = args.subspan(1);
    }
    if (args.size() != 4) {
        std::cerr << "usage: tris_readme [--write] README.md src/tris.cpp TRIS_DEMO TRIS_TRACE\n";
        return 2;
    }
    const std::string readmePath            = args[0];
    const std::optional<std::string> readme = contents(readmePath);
    const std::optional<std::string> code   = contents(args[1]);
    if (!readme || !code) {
        std::cerr << "tris_readme: cannot read " << (readme ? args[1] : readmePath) << "\n";
        return 2;
    }
    const readme::Refreshed r = readme::refresh(*readme, {*code, args[2], args[3]});
    for (const std::string& e : r.errors) {
        std::cerr << e << "\n";
    }
    if (write) {
        if (r.text != *readme) {
            std::ofstream out(readmePath, std::ios::binary | std::ios::trunc);
            if (!(out << r.text) || !out.flush()) {
                std::cerr << "tris_readme: cannot write " << readmePath << "\n";
                return 2;
            }
        }
        std::cout << readmePath << ": " << r.stale.size() << " stale, rewritten (of "
                  << r.commands.size() << " samples and " << r.citations
                  << " cited lines of src/tris.cpp)\n";
    } else {
        for (const std::string& s : r.stale) {
            std::cerr << s << "\n";
        }
        if (!r.stale.empty()) {
            std::cerr << "to rewrite them: cmake --build --preset release --target "
                         "readme_samples\n";
        }
    }
    return r.errors.empty() && (write || r.stale.empty()) ? 0 : 1;
}
