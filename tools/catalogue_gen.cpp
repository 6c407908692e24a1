// catalogue_gen.cpp - tris_catalogue, run by the build: writes the C++ table of the words
// from the template and each language's catalogue.
//
//   tris_catalogue OUTPUT po/tris.pot [po/<code>.po ...]
//
// The table is written only when it changes, so that what includes it is not rebuilt for
// nothing. A catalogue it cannot read stops the build, with its file and line.
#include "po.hpp"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string contentsOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in) {
        throw po::Error(path, 0, "cannot be read");
    }
    return text.str();
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: tris_catalogue OUTPUT TEMPLATE.pot [LANGUAGE.po ...]\n";
        return 2;
    }
    try {
        const std::string output    = argv[1];
        const po::Catalogue english = po::read(contentsOf(argv[2]), argv[2], "en");
        std::vector<po::Catalogue> languages;
        for (int k = 3; k < argc; ++k) {
            std::string code = po::codeOf(argv[k]);
            if (code == "en" || std::any_of(languages.begin(), languages.end(),
                                            [&](const auto& l) { return l.code == code; })) {
                throw po::Error(argv[k], 0, "a second catalogue of the language " + code);
            }
            languages.push_back(po::read(contentsOf(argv[k]), argv[k], std::move(code)));
        }
        // By code, whatever order the files came in, so that the table is the same.
        std::sort(languages.begin(), languages.end(),
                  [](const auto& a, const auto& b) { return a.code < b.code; });
        const std::string table = po::header(english, languages);

        std::ifstream old(output, std::ios::binary);
        std::ostringstream before;
        before << old.rdbuf();
        if (!old || before.str() != table) {
            // Its folder too, which a build tool may not have made.
            const std::filesystem::path folder = std::filesystem::path(output).parent_path();
            std::error_code ignored; // a folder that cannot be made leaves the file unwritten
            std::filesystem::create_directories(folder, ignored);
            std::ofstream out(output, std::ios::binary | std::ios::trunc);
            out << table;
            if (!out.flush()) {
                throw po::Error(output, 0, "cannot be written");
            }
        }
    } catch (const po::Error& e) {
        std::cerr << e.what() << '\n';
        return 1;
    }
    return 0;
}
