// trace.cpp - the rows of each sort's trace, their text and data forms, and the command line.
#include "trace.hpp"

#include <tris/tris.hpp>

#include <algorithm>
#include <charconv>
#include <sstream>
#include <system_error>

namespace trace {
namespace {

using Array = std::vector<long>;

std::string words(std::initializer_list<std::size_t> numbers, const char* arrowBeforeLast) {
    std::string label;
    std::size_t k = 0;
    for (const std::size_t x : numbers) {
        if (k != 0) {
            label +=
                (arrowBeforeLast != nullptr && k + 1 == numbers.size()) ? arrowBeforeLast : " ";
        }
        label += std::to_string(x);
        ++k;
    }
    return label;
}

Row wholeRow(std::string label, const Array& values) {
    return Row{std::move(label), 0, values.size(), values};
}

// Pass i inserts A[i] into the sorted A[0 .. i-1]. triInsertion on the first i + 1
// elements finds its passes before i with nothing to do, and makes pass i: the row is
// the library's own state after that pass. The key landed at the first index that
// changed (every element from there to i moved up one), or at i if none did.
void insertionRows(Array& A, std::vector<Row>& rows) {
    for (std::size_t i = 1; i < A.size(); ++i) {
        const Array before = A;
        triInsertion(A.data(), i + 1);
        const auto differ =
            std::mismatch(A.begin(), A.begin() + static_cast<long>(i), before.begin());
        const auto j = static_cast<std::size_t>(differ.first - A.begin());
        rows.push_back(Row{words({i, j}, " -> "), 0, i + 1, A});
    }
}

// The quick sort as it is taught: partition, then the left part, then the right part.
// sousTriRapide loops on the larger part instead, so it partitions the same ranges in
// another order. Nesting is at most n deep here, and n is at most maxValues.
void quickRows(Array& A, std::size_t first, std::size_t size, std::vector<Row>& rows) {
    if (size - first < 2) {
        return;
    }
    const std::size_t p = partition(A.data(), first, size);
    rows.push_back(Row{words({first, size, p}, " -> "), first, size, A});
    quickRows(A, first, p, rows);
    quickRows(A, p + 1, size, rows);
}

// The merge sort's calls of fusion, split at the same middle as sousTriFusion.
void mergeRows(Array& A, std::size_t first, std::size_t size, std::vector<Row>& rows) {
    if (size - first < 2) {
        return;
    }
    const std::size_t middle = first + (size - first) / 2;
    mergeRows(A, first, middle, rows);
    mergeRows(A, middle, size, rows);
    fusion(A.data(), first, middle, size);
    rows.push_back(Row{words({first, middle, size}, nullptr), first, size, A});
}

struct Heading {
    const char* text;    // what a row is
    const char* columns; // the label column's heading, one word per part of a label
};

Heading headingOf(Sort sort) {
    switch (sort) {
    case Sort::Insertion:
        return {"Tri Insertion: a row per pass i, the array once triInsertion has sorted\n"
                "A[0 .. i]; the key A[i] has landed at index j.\n",
                "i -> j"};
    case Sort::Rapide:
        return {"Tri Rapide: a row per partition(A, first, size), which leaves the pivot at\n"
                "index p; left part before right, as taught (the library's own loop takes the\n"
                "parts in another order, with the same partitions). Only the range is shown.\n",
                "first size -> p"};
    case Sort::Fusion:
        break;
    }
    return {"Tri Fusion: a row per fusion(A, first, middle, size), which merges\n"
            "A[first .. middle-1] and A[middle .. size-1]. Only the range is shown.\n",
            "first middle size"};
}

std::vector<std::string> split(const std::string& s) {
    std::vector<std::string> parts;
    std::istringstream in(s);
    for (std::string w; in >> w;) {
        parts.push_back(w);
    }
    return parts;
}

std::string rightAligned(const std::string& s, std::size_t width) {
    return std::string(width - std::min(width, s.size()), ' ') + s;
}

void trimTrailingBlanks(std::string& line) {
    line.erase(line.find_last_not_of(' ') + 1);
}

const char* const usage =
    "usage: tris_trace [--data] [insertion|rapide|fusion [value ...]]\n"
    "       tris_trace --help\n"
    "\n"
    "Shows a sort step by step: a row per insertion pass, per partition or per merge,\n"
    "each made by the library's own routine. With no sort named, traces the three sorts\n"
    "on the sample 3 2 8 4 1 6 7 5; values given after the sort's name are traced in\n"
    "its place: base-10 integers that fit in a long (an optional sign, then digits),\n"
    "at most 64 of them.\n"
    "\n"
    "  --data   write the rows as lines \"row index value inrange\", for gnuplot\n"
    "  --help   show this help\n";

Outcome usageError(std::string_view arg, const char* why) {
    return {"", "tris_trace: '" + std::string(arg) + "': " + why + "\n", 2};
}

// A base-10 long: an optional sign, then one digit or more, and nothing else.
// std::from_chars takes no '+', so that sign is stripped here.
const char* parseValue(std::string_view arg, long& value) {
    if (arg.empty()) {
        return "empty, where a base-10 integer was expected";
    }
    const std::string_view digits = (arg[0] == '+' || arg[0] == '-') ? arg.substr(1) : arg;
    if (digits.empty() ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return "not a base-10 integer (an optional sign, then digits only)";
    }
    const std::string_view number = arg[0] == '+' ? digits : arg;
    const auto [end, ec] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (ec == std::errc::result_out_of_range) {
        return "out of the range of long";
    }
    return end == number.data() + number.size() ? nullptr : "not a base-10 integer";
}

bool parseSort(std::string_view name, Sort& sort) {
    const std::pair<std::string_view, Sort> names[] = {
        {"insertion", Sort::Insertion}, {"rapide", Sort::Rapide}, {"fusion", Sort::Fusion}};
    for (const auto& [n, s] : names) {
        if (name == n) {
            sort = s;
            return true;
        }
    }
    return false;
}

} // namespace

Trace traceOf(Sort sort, const std::vector<long>& input) {
    Trace t{sort, {wholeRow("input", input)}};
    Array A = input;
    switch (sort) {
    case Sort::Insertion:
        insertionRows(A, t.rows);
        break;
    case Sort::Rapide:
        quickRows(A, 0, A.size(), t.rows);
        break;
    case Sort::Fusion:
        mergeRows(A, 0, A.size(), t.rows);
        break;
    }
    t.rows.push_back(wholeRow("sorted", t.rows.size() > 1 ? t.rows.back().values : input));
    return t;
}

std::string text(const Trace& t) {
    const Heading heading = headingOf(t.sort);
    const std::size_t n   = t.rows.front().values.size();

    // The label column: a step's label has a word under each word of the column's
    // heading, right-aligned to it; "input" and "sorted" are one word, left-aligned.
    const std::vector<std::string> columns = split(heading.columns);
    const std::size_t numberWidth          = std::to_string(n).size();
    std::vector<std::size_t> partWidth(columns.size());
    std::transform(columns.begin(), columns.end(), partWidth.begin(),
                   [&](const std::string& c) { return std::max(c.size(), numberWidth); });
    const auto label = [&](const std::string& s) {
        const std::vector<std::string> parts = split(s);
        if (parts.size() != columns.size()) {
            return s;
        }
        std::string aligned;
        for (std::size_t k = 0; k < parts.size(); ++k) {
            aligned += k == 0 ? "" : " ";
            aligned += rightAligned(parts[k], partWidth[k]);
        }
        return aligned;
    };

    std::vector<std::string> labels = {label(heading.columns)};
    std::size_t cell                = std::to_string(n - 1).size();
    for (const Row& r : t.rows) {
        labels.push_back(label(r.label));
        for (const long v : r.values) {
            cell = std::max(cell, std::to_string(v).size());
        }
    }
    std::size_t labelWidth = 0;
    for (const std::string& l : labels) {
        labelWidth = std::max(labelWidth, l.size());
    }

    std::string out = heading.text;
    const auto line = [&](const std::string& l, const auto& cellAt) {
        std::string s = l + std::string(labelWidth - l.size(), ' ');
        for (std::size_t k = 0; k < n; ++k) {
            s += "  ";
            s += rightAligned(cellAt(k), cell);
        }
        trimTrailingBlanks(s);
        out += s + "\n";
    };
    line(labels[0], [](std::size_t k) { return std::to_string(k); });
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        const Row& row   = t.rows[r];
        const bool whole = t.sort == Sort::Insertion;
        line(labels[r + 1], [&](std::size_t k) {
            const bool shown = whole || (row.first <= k && k < row.size);
            return shown ? std::to_string(row.values[k]) : std::string();
        });
    }
    return out;
}

std::string data(const Trace& t) {
    const std::string heading = headingOf(t.sort).text;
    std::string out = "# " + heading.substr(0, heading.find(':')) + ": row index value inrange\n";
    for (std::size_t r = 0; r < t.rows.size(); ++r) {
        const Row& row = t.rows[r];
        out += r == 0 ? "" : "\n";
        out += "# row " + std::to_string(r) + ": " + row.label + "\n";
        for (std::size_t k = 0; k < row.values.size(); ++k) {
            const bool inRange = row.first <= k && k < row.size;
            out += std::to_string(r) + " " + std::to_string(k) + " " +
                   std::to_string(row.values[k]) + (inRange ? " 1\n" : " 0\n");
        }
    }
    return out;
}

Outcome run(const std::vector<std::string_view>& args) {
    bool asData   = false;
    std::size_t k = 0;
    for (; k < args.size() && args[k].starts_with('-'); ++k) {
        if (args[k] == "--help" || args[k] == "-h") {
            return {usage, "", 0};
        }
        if (args[k] != "--data") {
            return usageError(args[k], "unknown option (--data or --help)");
        }
        asData = true;
    }

    std::vector<Sort> sorts  = {Sort::Insertion, Sort::Rapide, Sort::Fusion};
    std::vector<long> values = sample;
    if (k < args.size()) {
        Sort sort{};
        if (!parseSort(args[k], sort)) {
            return usageError(args[k], "unknown sort (insertion, rapide or fusion)");
        }
        sorts = {sort};
        if (++k < args.size()) {
            values.clear();
        }
        for (; k < args.size(); ++k) {
            long v = 0;
            if (const char* why = parseValue(args[k], v)) {
                return usageError(args[k], why);
            }
            values.push_back(v);
        }
        if (values.size() > maxValues) {
            return {"",
                    "tris_trace: " + std::to_string(values.size()) + " values: at most " +
                        std::to_string(maxValues) + " can be traced\n",
                    2};
        }
    }

    Outcome o;
    for (const Sort sort : sorts) {
        const Trace t = traceOf(sort, values);
        // Traces are parted by a blank line; in the data form by two, gnuplot's index.
        o.out += o.out.empty() ? "" : (asData ? "\n\n" : "\n");
        o.out += asData ? data(t) : text(t);
    }
    return o;
}

} // namespace trace
