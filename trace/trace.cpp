// trace.cpp - the command line of tris_trace: its options and values, and the forms it writes.
#include "trace.hpp"
#include "record.hpp"
#include "worksheet.hpp"

#if !defined(__wasi__)
#include <pthread.h>
#endif

#include <algorithm>
#include <exception>
#include <functional>
#include <iterator>
#include <optional>
#include <span>

namespace trace {

namespace {

using Array = std::vector<long>;

Outcome usageError(std::string_view arg, std::string_view why, Language lang) {
    return {"", lang.format(Msg::program, {refused(arg, why, lang)}) + "\n", 2};
}

const SortInfo* sortNamed(std::string_view name) {
    const auto it =
        std::find_if(sorts.begin(), sorts.end(), [&](const SortInfo& s) { return s.name == name; });
    return it == sorts.end() ? nullptr : &*it;
}

std::string usage(Language lang) {
    return lang.format(Msg::help,
                       {sortNames("|", "{0}|{1}"), std::to_string(maxTextValues),
                        std::to_string(maxDataValues), std::to_string(maxOperationsValues),
                        std::to_string(maxWorksheetValues)});
}

enum class Form { Rows, Data, Json, Operations, Counts, Worksheet };

// The values of the arguments, read as the page reads its Values field (addEntries), the
// shell's blanks between arguments being blanks; an argument that holds nothing, empty or
// blank, is an empty entry of its own.
std::vector<std::string_view> argumentEntries(std::span<const std::string_view> args) {
    std::vector<std::string_view> entries;
    Separation separation;
    for (const std::string_view arg : args) {
        if (!addEntries(arg, separation, entries)) {
            entries.emplace_back();
            separation.value();
        }
    }
    if (separation.end()) {
        entries.emplace_back();
    }
    return entries;
}

// A stack for a sort that nests a call per value: this much for each level, which holds the
// recorded routines' frames in every build, sanitizers' included (test_code.cpp runs 6,000
// levels under a main stack of 256 KiB), and room for the rest of the program above them.
constexpr std::size_t stackPerLevel = 1024;
constexpr std::size_t stackAbove    = std::size_t{1} << 20;

// Runs f on a thread of its own with a stack of `bytes`, and gives what it returns; or
// nothing, where no such thread can be had (there is no room for the stack, or no threads:
// WebAssembly).
std::optional<std::string> onStackOf(std::size_t bytes, const std::function<std::string()>& f) {
#if defined(__wasi__)
    (void)bytes;
    (void)f;
    return std::nullopt;
#else
    struct Job {
        const std::function<std::string()>& f;
        std::string out;
        std::exception_ptr failed;
    } job{f, {}, nullptr};
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) {
        return std::nullopt; // GCOVR_EXCL_LINE: only with no memory left for the attributes
    }
    pthread_t thread;
    const bool started =
        pthread_attr_setstacksize(&attr, bytes) == 0 &&
        pthread_create(
            &thread, &attr,
            [](void* arg) -> void* {
                Job& j = *static_cast<Job*>(arg);
                try {
                    j.out = j.f();
                } catch (...) { // GCOVR_EXCL_START: only a failed allocation throws here
                    j.failed = std::current_exception(); // handed to the calling thread
                }                                        // GCOVR_EXCL_STOP
                return nullptr;
            },
            &job) == 0;
    pthread_attr_destroy(&attr);
    if (!started) {
        return std::nullopt;
    }
    pthread_join(thread, nullptr);
    if (job.failed) {
        std::rethrow_exception(job.failed); // GCOVR_EXCL_LINE: as above
    }
    return std::move(job.out);
#endif
}

// The code a form runs: one of the table's, or both side by side, which only the counts
// show.
struct Codes {
    Code code = Code::Library;
    bool both = false;
};

// The counts sort the values themselves, so that they are held once.
std::string formOf(Form form, std::vector<long>&& values, Sort sort, Language lang,
                   WorksheetOptions sheet, Codes codes) {
    const Code code = codes.code;
    switch (form) {
    case Form::Rows:
        return text(traceOf(sort, values, code), lang);
    case Form::Data:
        return data(traceOf(sort, values, code));
    case Form::Json:
        return json(traceOf(sort, values, code));
    case Form::Operations:
        return operations(traceOf(sort, values, code), lang);
    case Form::Worksheet:
        return worksheet(traceOf(sort, values, code), lang, sheet);
    case Form::Counts:
        break;
    }
    const std::size_t n = values.size();
    if (codes.both) {
        const Counts taught = countsOf(sort, values, Code::Taught);
        return countsCompared(sort, n, countsOf(sort, std::move(values)), taught, lang);
    }
    return countsText(sort, n, countsOf(sort, std::move(values), code), lang, code);
}

} // namespace

Outcome run(const std::vector<std::string_view>& args, std::FILE* in, Language lang) {
    Form form     = Form::Rows;
    std::size_t k = 0;
    WorksheetOptions sheet;
    std::string_view modifier; // the last option that only a worksheet takes
    Codes chosenCode;
    std::string_view codeGiven; // the argument that named both codes, if one did
    for (; k < args.size() && args[k].starts_with('-') && args[k] != "-"; ++k) {
        if (args[k] == "--help" || args[k] == "-h") {
            return {usage(lang), "", 0, lang.text(Msg::theHelp)};
        }
        // --code NAME: the code a sort runs, by its name in the table, or both.
        if (args[k] == "--code") {
            if (++k == args.size()) {
                return usageError(args[k - 1], lang.text(Msg::codeNeedsName), lang);
            }
            const auto* named = std::find_if(trace::codes.begin(), trace::codes.end(),
                                             [&](const CodeInfo& c) { return c.name == args[k]; });
            chosenCode.both   = args[k] == "both";
            if (named == trace::codes.end() && !chosenCode.both) {
                return usageError(args[k], unknownCode(lang), lang);
            }
            chosenCode.code = chosenCode.both ? Code::Library : named->code;
            codeGiven       = chosenCode.both ? args[k] : std::string_view();
            continue;
        }
        const std::pair<std::string_view, Form> options[] = {{"--data", Form::Data},
                                                             {"--json", Form::Json},
                                                             {"--ops", Form::Operations},
                                                             {"--counts", Form::Counts},
                                                             {"--worksheet", Form::Worksheet}};
        const auto* option = std::find_if(std::begin(options), std::end(options),
                                          [&](const auto& o) { return o.first == args[k]; });
        // What a worksheet shows: the sheet alone or the key alone, for a terminal where a
        // form feed parts nothing, and the ranges given where it would ask them.
        using Part                                      = WorksheetOptions::Part;
        const std::pair<std::string_view, Part> parts[] = {{"--sheet", Part::Sheet},
                                                           {"--key", Part::Key}};
        const auto* part = std::find_if(std::begin(parts), std::end(parts),
                                        [&](const auto& o) { return o.first == args[k]; });
        if (part != std::end(parts) || args[k] == "--ranges") {
            if (part != std::end(parts) && sheet.part != Part::Both && sheet.part != part->second) {
                return usageError(args[k], lang.text(Msg::sheetOrKey), lang);
            }
            sheet.part = part != std::end(parts) ? part->second : sheet.part;
            sheet.givenRanges |= args[k] == "--ranges";
            modifier = args[k];
            continue;
        }
        if (option == std::end(options)) {
            return usageError(args[k], lang.text(Msg::unknownOption), lang);
        }
        if (form != Form::Rows && form != option->second) {
            return usageError(args[k], lang.text(Msg::oneForm), lang);
        }
        form = option->second;
    }
    if (!modifier.empty() && form != Form::Worksheet) {
        return usageError(modifier, lang.text(Msg::worksheetOnly), lang);
    }
    if (!codeGiven.empty() && form != Form::Counts) {
        return usageError(codeGiven, lang.text(Msg::bothOnlyCounts), lang);
    }

    std::vector<Sort> chosen(sorts.size());
    std::transform(sorts.begin(), sorts.end(), chosen.begin(),
                   [](const SortInfo& s) { return s.sort; });
    std::vector<long> values(std::begin(sample), std::end(sample));
    if (k < args.size()) {
        const SortInfo* sort = sortNamed(args[k]);
        if (sort == nullptr) {
            return usageError(args[k], unknownSort(lang), lang);
        }
        chosen = {sort->sort};
        if (++k < args.size()) {
            values.clear();
        }
        if (form == Form::Counts && k + 1 == args.size() && args[k] == "-") {
            if (const Reading r = readValues(in, values, lang); r.status != 0) {
                return {"", lang.format(Msg::program, {r.why}) + "\n", r.status};
            }
            k = args.size();
        }
        const std::size_t limit = form == Form::Rows         ? maxTextValues
                                  : form == Form::Data       ? maxDataValues
                                  : form == Form::Json       ? maxDataValues
                                  : form == Form::Operations ? maxOperationsValues
                                  : form == Form::Worksheet  ? maxWorksheetValues
                                                             : none;
        for (const std::string_view entry :
             argumentEntries(std::span(args).subspan(std::min(k, args.size())))) {
            long v = 0;
            if (const char* why = parseValue(entry, v, lang)) {
                // A "-" stands for standard input, which only the counts read.
                const bool input = entry == "-" && form != Form::Counts;
                return usageError(entry, input ? lang.text(Msg::stdinOnlyCounts) : why, lang);
            }
            if (values.size() == limit) {
                const std::string why =
                    form == Form::Rows
                        ? lang.format(Msg::tooManyValuesAsText,
                                      {std::to_string(limit), std::to_string(maxDataValues)})
                        : tooManyValues(limit, lang);
                return usageError(entry, why, lang);
            }
            values.push_back(v);
        }
    }

    Outcome o;
    o.what = lang.text(Msg::theTrace);
    // Traces are parted by a blank line; in the data form by two, gnuplot's index,
    // worksheets by a form feed, each on its own sheet, and records by nothing: each is
    // a line of its own.
    const char* const parting = form == Form::Data        ? "\n\n"
                                : form == Form::Json      ? ""
                                : form == Form::Worksheet ? "\f\n"
                                                          : "\n";
    // The counts take any number of values, as deep as a sort nests: one that nests a call
    // per value runs on a stack sized for as many, or is refused before it starts.
    const auto nestsPerValue = [&](Sort sort) {
        const Code code = chosenCode.both ? Code::Taught : chosenCode.code;
        return form == Form::Counts && infoOf(sort).in(code).nesting == Variant::Nesting::PerValue;
    };
    const auto add = [&](Sort sort, Array&& of) {
        o.out += o.out.empty() ? "" : parting;
        if (!nestsPerValue(sort)) {
            o.out += formOf(form, std::move(of), sort, lang, sheet, chosenCode);
            return true;
        }
        const std::size_t n                      = of.size();
        const std::size_t bytes                  = stackAbove + n * stackPerLevel;
        const std::optional<std::string> counted = onStackOf(
            bytes, [&] { return formOf(form, std::move(of), sort, lang, sheet, chosenCode); });
        if (!counted) {
            const std::string megabytes = std::to_string((bytes + (1 << 20) - 1) >> 20);
            o.err                       = lang.format(Msg::program,
                                                      {lang.format(Msg::noStack, {titleIn(sort, Code::Taught, lang),
                                                                                  std::to_string(n), megabytes})}) +
                    "\n";
            o.status = 1;
            return false;
        }
        o.out += *counted;
        return true;
    };
    // The last sort takes the values, the others a copy.
    for (std::size_t s = 0; s < chosen.size(); ++s) {
        const bool last = s + 1 == chosen.size();
        // NOLINTNEXTLINE(bugprone-use-after-move): moved from on the last pass alone
        if (!add(chosen[s], last ? std::move(values) : Array(values))) {
            return {"", o.err, o.status};
        }
    }
    return o;
}

} // namespace trace
