// test_language.cpp - the catalogue of words, its languages, and the language tris_trace
// takes from the environment.
#include "each_sort.hpp"
#include "language.hpp"
#include "process.hpp"
#include "trace.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using trace::Language;
using trace::Msg;

std::set<std::string> placeholders(std::string_view text) {
    std::set<std::string> found;
    for (std::size_t k = 0; k + 2 < text.size(); ++k) {
        if (text[k] == '{' && text[k + 1] >= '0' && text[k + 1] <= '9' && text[k + 2] == '}') {
            found.emplace(text.substr(k, 3));
        }
    }
    return found;
}

Language named(std::string_view code) {
    const std::optional<Language> l = Language::named(code);
    EXPECT_TRUE(l.has_value()) << code;
    return l.value_or(Language());
}

// Every entry of the English has its translation in each language, with the English's
// placeholders, every plural form of it where the entry has a plural; and no language
// has an entry that the English lacks, or one made for an English text since changed.
TEST(Catalogue, EveryLanguageHasEveryEntryWithTheSamePlaceholders) {
    const trace::catalogue::Language& english = trace::catalogue::languages[0];
    ASSERT_EQ(english.code, "en");
    ASSERT_GE(std::size(trace::catalogue::languages), 2U);
    for (const trace::catalogue::Language& l : trace::catalogue::languages) {
        EXPECT_EQ(l.strays, "") << l.code << ": entries that po/tris.pot does not have";
        for (std::size_t e = 0; e < trace::catalogue::entries; ++e) {
            const auto& en          = english.texts[e];
            const bool hasPlural    = !en[1].empty();
            const std::size_t forms = hasPlural ? l.nplurals : 1;
            // Named as the catalogues name it: msgctxt "help", msgid "Usage: ...".
            const std::string entry = "msgctxt \"" + std::string(trace::catalogue::names[e]) +
                                      "\", msgid \"" + std::string(en[0]) + "\"";
            EXPECT_EQ(placeholders(en[0]), placeholders(en[hasPlural ? 1 : 0])) << entry;
            for (std::size_t f = 0; f < trace::catalogue::forms; ++f) {
                const std::string_view text = l.texts[e][f];
                SCOPED_TRACE(std::string(l.code) + ", " + entry + ", form " + std::to_string(f) +
                             ": \"" + std::string(text) + "\"");
                EXPECT_EQ(text.empty(), f >= forms);
                if (!text.empty()) {
                    EXPECT_EQ(placeholders(text), placeholders(en[0]));
                }
            }
        }
    }
}

// Entries with one English text are told apart by their context alone (msgctxt): the
// catalogue keeps each one's own translation, and a language that needs no difference
// still has them all.
TEST(Catalogue, EntriesOfOneEnglishTextKeepTheirOwnContexts) {
    const trace::catalogue::Language& english = trace::catalogue::languages[0];
    std::size_t shared                        = 0;
    for (std::size_t a = 0; a < trace::catalogue::entries; ++a) {
        for (std::size_t b = a + 1; b < trace::catalogue::entries; ++b) {
            if (english.texts[a] != english.texts[b]) {
                continue;
            }
            ++shared;
            for (const trace::catalogue::Language& l : trace::catalogue::languages) {
                EXPECT_FALSE(l.texts[a][0].empty() || l.texts[b][0].empty())
                    << l.code << ": " << trace::catalogue::names[a] << ", "
                    << trace::catalogue::names[b];
            }
        }
    }
    EXPECT_GE(shared, 1U) << "no two entries share an English text";

    // French agrees with what the code puts in, by the entry's context or by the count:
    // the key is feminine, a run of elements and a zone of them plural.
    const Language fr = named("fr");
    struct Case {
        Msg msg;
        unsigned long n;
        std::string_view english, french;
    };
    const Case cases[] = {
        {Msg::pageMove, 1, "{0} moved to {1}", "{0} déplacé vers {1}"},
        {Msg::pageMoveKey, 1, "{0} moved to {1}", "{0} déplacée vers {1}"},
        {Msg::pageRun, 1, "{0} moved to {1} ({2} element)", "{0} déplacé vers {1} ({2} élément)"},
        {Msg::pageRun, 4, "{0} moved to {1} ({2} elements)",
         "{0} déplacés vers {1} ({2} éléments)"},
        {Msg::pageNotExamined, 1, "not yet examined", "pas encore examiné"},
        {Msg::pageNotExamined, 3, "not yet examined", "pas encore examinés"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(trace::catalogue::names[static_cast<std::size_t>(c.msg)]) +
                     ", n = " + std::to_string(c.n));
        EXPECT_EQ(Language().text(c.msg, c.n), c.english);
        EXPECT_EQ(fr.text(c.msg, c.n), c.french);
    }
}

// Predict asks whether a comparison will hold, and its verdicts say it did or did not:
// in French, "vrai" and "faux" agree with the question's subject, in every verdict.
TEST(Catalogue, FrenchVerdictsOfAComparisonAgreeWithItsQuestion) {
    const Language fr = named("fr");
    // A word on its own, not the start of a longer one ("vrai" in "vraie").
    const auto says = [](std::string_view text, std::string_view word) {
        for (std::size_t at = text.find(word); at != std::string_view::npos;
             at             = text.find(word, at + 1)) {
            const std::size_t end = at + word.size();
            if (end == text.size() || !std::isalpha(static_cast<unsigned char>(text[end]))) {
                return true;
            }
        }
        return false;
    };
    const std::string_view question = fr.text(Msg::pageAskCompare);
    const bool feminine             = says(question, "vraie");
    ASSERT_TRUE(feminine || says(question, "vrai")) << question;
    // Masculine, then feminine.
    const std::string_view holds[] = {"vrai", "vraie"}, fails[] = {"faux", "fausse"};
    for (const Msg m : {Msg::pageWhyLow, Msg::pageWhyBefore, Msg::pageWhyHolds}) {
        const std::string_view text = fr.text(m);
        EXPECT_TRUE(says(text, holds[feminine]) && !says(text, holds[!feminine]))
            << question << " / " << text;
    }
    for (const Msg m : {Msg::pageWhyHigh, Msg::pageWhyAfter, Msg::pageWhyFails}) {
        const std::string_view text = fr.text(m);
        EXPECT_TRUE(says(text, fails[feminine]) && !says(text, fails[!feminine]))
            << question << " / " << text;
    }
}

// The help and every heading, in every language, fit a terminal of 80 columns.
TEST(Catalogue, HelpAndHeadingsFitEightyColumns) {
    for (const trace::catalogue::Language& l : trace::catalogue::languages) {
        const Language lang = named(l.code);
        for (const std::vector<std::string_view>& args :
             std::vector<std::vector<std::string_view>>{{"--help"}, {}, {"--ops"}, {"--counts"}}) {
            std::istringstream lines(trace::run(args, nullptr, lang).out);
            for (std::string line; std::getline(lines, line);) {
                EXPECT_LE(trace::columns(line), 80U) << l.code << ": " << line;
            }
        }
    }
}

TEST(Language, IsNamedByACodeOrALocale) {
    EXPECT_EQ(Language().code(), "en");
    for (const char* name : {"fr", "fr_FR", "fr_FR.UTF-8", "fr_CA.ISO-8859-1@euro", "fr@euro"}) {
        EXPECT_EQ(named(name).code(), "fr") << name;
    }
    EXPECT_EQ(named("en_GB.UTF-8"), Language());
    for (const char* name : {"", "de_DE.UTF-8", "f", "french", "_FR"}) {
        EXPECT_FALSE(Language::named(name).has_value()) << name;
    }
}

// The variables in the order the C library reads them: the first of LC_ALL,
// LC_MESSAGES and LANG names the locale; "C" and "POSIX" mean English, whatever
// LANGUAGE says; otherwise LANGUAGE's list comes first.
TEST(Language, IsTheOneTheEnvironmentAsksFor) {
    struct Case {
        trace::LocaleVariables v;
        const char* code;
    };
    const Case cases[] = {
        {{}, "en"},
        {{.lang = "fr_FR.UTF-8"}, "fr"},
        {{.language = "fr"}, "fr"}, // no locale named at all
        {{.lang = "C"}, "en"},
        {{.lang = "de_DE.UTF-8"}, "en"},
        {{.lang = "xx_YY"}, "en"},
        {{.language = "fr", .lang = "C"}, "en"},
        {{.language = "fr", .lang = "C.UTF-8"}, "fr"}, // as the C library: a locale of its own
        {{.lang = "C.UTF-8"}, "en"},
        {{.language = "fr", .lcAll = "POSIX", .lang = "fr_FR.UTF-8"}, "en"},
        {{.lcAll = "fr_CA.UTF-8", .lang = "en_US.UTF-8"}, "fr"},
        {{.lcAll = "en_US.UTF-8", .lcMessages = "fr_FR.UTF-8"}, "en"},
        {{.lcMessages = "fr_FR.UTF-8", .lang = "en_GB.UTF-8"}, "fr"},
        {{.lcAll = "", .lcMessages = "", .lang = "fr_BE.UTF-8"}, "fr"},
        {{.language = "", .lang = "fr_FR.UTF-8"}, "fr"},
        {{.language = "de:fr", .lang = "en_US.UTF-8"}, "fr"},
        {{.language = "en:fr", .lang = "fr_FR.UTF-8"}, "en"},
        {{.language = ":fr_FR@euro", .lang = "en_US.UTF-8"}, "fr"},
        {{.language = "C:fr", .lang = "fr_FR.UTF-8"}, "en"},
        {{.language = "de", .lang = "fr_FR.UTF-8"}, "en"}, // as the C library: LANGUAGE rules
    };
    for (const Case& c : cases) {
        const auto show = [](const char* v) {
            return v == nullptr ? "unset" : '"' + std::string(v) + '"';
        };
        EXPECT_EQ(trace::languageOf(c.v).code(), c.code)
            << "LANGUAGE " << show(c.v.language) << ", LC_ALL " << show(c.v.lcAll)
            << ", LC_MESSAGES " << show(c.v.lcMessages) << ", LANG " << show(c.v.lang);
    }
}

TEST(Language, FillsPlaceholdersInAnyOrder) {
    EXPECT_EQ(trace::format("{1} {0}{1}", {"a", "b"}), "b ab");
    EXPECT_EQ(trace::format("{0}: {2} {x} {", {"a", "b"}), "a: {2} {x} {");
    EXPECT_EQ(trace::format("}{0", {"a"}), "}{0");
    // The page shows a refusal: French has a non-breaking space before the colon.
    EXPECT_EQ(named("fr").format(Msg::refused, {"'x'", "pourquoi"}), "'x'\u00a0: pourquoi");
}

TEST(Language, CountsColumnsNotBytes) {
    EXPECT_EQ(trace::columns(""), 0U);
    EXPECT_EQ(trace::columns("entrée"), 6U);
    EXPECT_EQ(trace::columns("début taille -> p"), 17U);
}

// English puts 0 in the plural, French in the singular.
TEST(Language, ChoosesEachLanguagesPluralForm) {
    const Language fr = named("fr");
    EXPECT_EQ(Language().text(Msg::countsDeepestValue, 0), "{0} calls open at once");
    EXPECT_EQ(Language().text(Msg::countsDeepestValue, 1), "{0} call open at once");
    EXPECT_EQ(fr.text(Msg::countsDeepestValue, 0), "{0} appel en cours à la fois");
    EXPECT_EQ(fr.text(Msg::countsDeepestValue, 1), "{0} appel en cours à la fois");
    EXPECT_EQ(fr.text(Msg::countsDeepestValue, 2), "{0} appels en cours à la fois");
    const std::string counts =
        trace::countsText(trace::Sort::Fusion, 1, trace::countsOf(trace::Sort::Fusion, {7}), fr);
    EXPECT_TRUE(counts.starts_with("Tri Fusion : ce qu'a fait triFusion sur 1 valeur\n")) << counts;
}

// What the module hands the page, in English unless it is given a language.
TEST(Language, TheModulesWordsAreEnglishByDefault) {
    const trace::SortInfo& rapide = trace::infoOf(trace::Sort::Rapide);
    EXPECT_EQ(std::string(rapide.method), "quick sort");
    EXPECT_EQ(named("fr").text(rapide.method.msg), "tri rapide");
    EXPECT_EQ(trace::columnHead("size"), "size");
    EXPECT_EQ(trace::columnHead("size", named("fr")), "fin");
    EXPECT_EQ(trace::columnHead("p", named("fr")), "p");
    EXPECT_EQ(trace::unknownSort(), "unknown sort (" + sortNames("or") + ")");
    EXPECT_EQ(trace::unknownSort(named("fr")), "tri inconnu (" + sortNames("ou") + ")");
}

// tris_trace run with exactly these variables for its language, and no other.
process::Finished runIn(const std::vector<std::string>& env, std::vector<std::string> args,
                        process::Output output = process::Output::Pipe) {
    return process::run({TRIS_TRACE_PATH, std::move(args), process::Input::Empty, output, env});
}

const char* const frenchHeading =
    "Tri Rapide : une ligne par appel partition(A, début, fin), qui laisse le\n";
const char* const englishHeading =
    "Tri Rapide: a row per partition(A, first, size), which leaves the pivot at\n";
const char* const frenchRefusal = "tris_trace : '12abc'\u00a0: pas un entier en base 10 (un signe "
                                  "facultatif, puis uniquement des chiffres)\n";
const char* const englishRefusal =
    "tris_trace: '12abc': not a base-10 integer (an optional sign, then digits only)\n";

struct Environment {
    std::vector<std::string> env;
    bool french;
};

// French for LANG=fr_FR.UTF-8 and for LANGUAGE=fr alone, whether or not the machine has
// a French locale; English for C and for a language the catalogue does not have. The
// data form is the same in every one.
TEST(TrisTrace, SpeaksTheLanguageTheEnvironmentAsksFor) {
    const Environment environments[] = {
        {{"LANG=fr_FR.UTF-8"}, true},
        {{"LANGUAGE=fr"}, true},
        {{"LANGUAGE=fr", "LANG=C.UTF-8"}, true},
        {{"LC_ALL=fr_CH.UTF-8", "LANG=en_US.UTF-8"}, true},
        {{"LANG=C"}, false},
        {{"LANG=xx_YY.UTF-8"}, false},
        {{"LANGUAGE=fr", "LC_ALL=C"}, false},
        {{}, false},
    };
    const process::Finished data = runIn({"LANG=C"}, {"--data"});
    ASSERT_EQ(data.failure, "");
    ASSERT_NE(data.out.find("# row 0: input\n"), std::string::npos);
    for (const Environment& e : environments) {
        std::string env;
        for (const std::string& v : e.env) {
            env += v + " ";
        }
        SCOPED_TRACE("environment: " + env);
        const process::Finished rows = runIn(e.env, {"rapide"});
        ASSERT_EQ(rows.failure, "");
        EXPECT_TRUE(rows.out.starts_with(e.french ? frenchHeading : englishHeading)) << rows.out;
        EXPECT_EQ(process::exitStatus(rows), 0);

        const process::Finished refused = runIn(e.env, {"rapide", "5", "12abc"});
        EXPECT_EQ(refused.err, e.french ? frenchRefusal : englishRefusal);
        EXPECT_EQ(refused.out, "");
        EXPECT_EQ(process::exitStatus(refused), 2);

        for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
                 {"--data"}, {"--data", "fusion", "-9", "0", "9"}}) {
            const process::Finished d = runIn(e.env, args);
            EXPECT_EQ(d.out, runIn({"LANG=C"}, args).out);
            EXPECT_EQ(process::exitStatus(d), 0);
        }
    }
}

TEST(Charset, IsTheInstalledLocalesElseTheOneItsNameSays) {
    const struct {
        const char* named;
        const char* installed;
        const char* charset;
    } cases[] = {
        {nullptr, "ANSI_X3.4-1968", "UTF-8"}, // no locale named: the catalogue's own
        {"", "ANSI_X3.4-1968", "UTF-8"},
        {"C", "ANSI_X3.4-1968", "ANSI_X3.4-1968"},
        {"fr_TEST", "ISO-8859-1", "ISO-8859-1"},
        {"fr_FR.UTF-8", "ISO-8859-15", "ISO-8859-15"}, // the C library knows best
        {"fr_FR.ISO-8859-1", nullptr, "ISO-8859-1"},
        {"fr_FR.ISO-8859-15@euro", nullptr, "ISO-8859-15"},
        {"fr_FR.utf8", nullptr, "utf8"},
        {"fr_FR", nullptr, "UTF-8"},
        {"fr_FR@euro", nullptr, "UTF-8"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(trace::charsetOf(c.named, c.installed), c.charset)
            << (c.named == nullptr ? "unset" : c.named);
    }
}

// A character the set lacks is escaped as quoted() escapes it; French fits in Latin-1
// but not in ASCII, where English does.
TEST(Encoding, WritesEachCharacterInTheSetOrEscaped) {
    const trace::Encoding latin1("ISO-8859-1");
    EXPECT_EQ(latin1("d\u00e9but \u00ab\u00a0x\u00a0\u00bb"), "d\xe9"
                                                              "but \xab\xa0x\xa0\xbb");
    EXPECT_EQ(latin1("\u20ac\U0001f600."), "\\u20ac\\U0001f600.");
    EXPECT_EQ(latin1(std::string(1000, 'a') + "\u00e9"), std::string(1000, 'a') + "\xe9");
    EXPECT_EQ(latin1("\xc3\xa9\xc3(\xc3"), "\xe9\\xc3(\\xc3"); // bytes that start no character
    EXPECT_TRUE(latin1.holds(named("fr")));
    EXPECT_TRUE(latin1.holds(Language()));

    const trace::Encoding ascii("ANSI_X3.4-1968");
    EXPECT_EQ(ascii("tri\u00e9"), "tri\\u00e9");
    EXPECT_FALSE(ascii.holds(named("fr")));
    EXPECT_TRUE(ascii.holds(Language()));

    for (const char* asIs : {"UTF-8", "utf8", "no-such-set"}) {
        const trace::Encoding e(asIs);
        EXPECT_EQ(e("d\u00e9but \xff"), "d\u00e9but \xff") << asIs;
        EXPECT_TRUE(e.holds(named("fr"))) << asIs;
    }
}

// The output of a run in French, in Latin-1.
std::string inLatin1(const std::vector<std::string_view>& args) {
    return trace::Encoding("ISO-8859-1")(trace::run(args, nullptr, named("fr")).out);
}

const std::string frenchLatin1 = "Tri Rapide : une ligne par appel partition(A, d\xe9"
                                 "but, fin), qui laisse le\n";

struct CharsetCase {
    std::vector<std::string> env;
    std::string heading;
};

void expectHeadings(const std::vector<CharsetCase>& cases) {
    ASSERT_TRUE(inLatin1({"rapide"}).starts_with(frenchLatin1));
    for (const CharsetCase& c : cases) {
        std::string env;
        for (const std::string& v : c.env) {
            env += v + " ";
        }
        SCOPED_TRACE("environment: " + env);
        const process::Finished f = runIn(c.env, {"rapide"});
        ASSERT_EQ(f.failure, "");
        EXPECT_TRUE(f.out.starts_with(c.heading)) << f.out;
        EXPECT_EQ(process::exitStatus(f), 0);
    }
}

// Under a locale of Latin-1 that the C library has, made by its localedef from the
// sources of Debian's `locales`: what nl_langinfo says, even where the name says nothing.
TEST(TrisTrace, WritesInTheCharacterSetOfAnInstalledLocale) {
    const std::string locales    = std::string(TRIS_BUILD_DIR) + "/test-locales";
    const process::Finished made = process::run(
        {.path = "/bin/sh",
         .args = {"-c",
                  "mkdir -p \"$0\" && localedef -i fr_FR -f ISO-8859-1 \"$0/fr_TEST\" && "
                  "localedef -i fr_FR -f ISO-8859-1 \"$0/fr_FR.ISO-8859-1\"",
                  locales}});
    ASSERT_EQ(made.failure, "");
    if (process::exitStatus(made) != 0) {
        GTEST_SKIP() << "localedef could not make a locale (Debian: locales): " << made.err;
    }
    const std::string path = "LOCPATH=" + locales;
    expectHeadings({
        {{"LANG=fr_FR.ISO-8859-1", path}, frenchLatin1},
        {{"LANG=fr_TEST", path}, frenchLatin1}, // only the C library knows its set
        {{"LC_CTYPE=fr_TEST", "LANGUAGE=fr", path}, frenchLatin1},
        {{"LC_ALL=fr_TEST", "LC_CTYPE=C.UTF-8", path}, frenchLatin1},
    });
    // The locale's files and iconv's are opened and closed before standard input is read,
    // and none of them takes its place when it is closed.
    const process::Finished closed = process::run({TRIS_TRACE_PATH,
                                                   {"--counts", "rapide", "-"},
                                                   process::Input::Closed,
                                                   process::Output::Pipe,
                                                   {"LANG=fr_FR.ISO-8859-1", path}});
    EXPECT_EQ(closed.err, "tris_trace : impossible de lire l'entr\xe9"
                          "e standard : Bad file descriptor\n");
    EXPECT_EQ(process::exitStatus(closed), 1);
}

// Under a locale named for Latin-1, installed or not: Latin-1 bytes, French still; where
// the set cannot hold French, English; with no locale named, UTF-8 as before.
TEST(TrisTrace, WritesInTheCharacterSetTheLocalesNameSays) {
    expectHeadings({
        {{"LANG=fr_FR.ISO-8859-1"}, frenchLatin1},
        {{"LC_ALL=fr_FR.ISO-8859-15@euro", "LANG=C"}, frenchLatin1},
        {{"LANG=fr_FR.ANSI_X3.4-1968"}, englishHeading},
        {{"LANGUAGE=fr", "LC_CTYPE=C"}, englishHeading},
        {{"LANGUAGE=fr"}, frenchHeading},
        {{"LANG=fr_FR.UTF-8"}, frenchHeading},
    });

    // Every form and message, byte for byte, and the character it lacks escaped.
    const std::vector<std::string> latin1 = {"LANG=fr_FR.ISO-8859-1"};
    for (const std::vector<std::string_view>& args : std::vector<std::vector<std::string_view>>{
             {"--help"}, {"--ops", "fusion", "3", "1"}, {"--counts"}, {}}) {
        const process::Finished f =
            runIn(latin1, std::vector<std::string>(args.begin(), args.end()));
        EXPECT_EQ(f.out, inLatin1(args));
    }
    const process::Finished refused = runIn(latin1, {"tri\xc3\xa9\xe2\x82\xac"});
    EXPECT_EQ(refused.err,
              "tris_trace : 'tri\xe9\\u20ac'\xa0: tri inconnu (" + sortNames("ou") + ")\n");
    const process::Finished full = runIn(latin1, {"--help"}, process::Output::Full);
    EXPECT_EQ(full.err, "tris_trace : impossible d'\xe9"
                        "crire l'aide : No space left on device\n");
}

TEST(TrisTrace, SaysInFrenchThatItCannotWrite) {
    const process::Finished f = runIn({"LANG=fr_FR.UTF-8"}, {"--help"}, process::Output::Full);
    EXPECT_EQ(f.err, "tris_trace : impossible d'écrire l'aide : No space left on device\n");
    EXPECT_EQ(process::exitStatus(f), 1);
}

} // namespace
