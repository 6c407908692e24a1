// test_catalogue.cpp - tris_catalogue's reader of the catalogues and the table it writes.
#include "po.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using po::Catalogue;
using po::Entry;

// Checks the po functions on catalogues written inline: what read makes of a text, which texts it
// refuses and with what message, which file names codeOf accepts, and what header and literal
// write. The table tests feed what read returns to header, then look for fragments of the
// generated C++ in the result. This four-line French header starts several of the texts, so the
// line numbers expected there count from it.
const std::string header = R"po(msgid ""
msgstr ""
"Language: fr\n"
"Plural-Forms: nplurals=2; plural=(n > 1);\n"
)po";

// The name given here is the one that starts the expected errors, as in "fr.po:8:".
Catalogue readFr(const std::string& text) {
    return po::read(text, "fr.po", "fr");
}

// Strings as gettext writes them: escapes read, lines joined, contexts and plural forms
// kept apart, "#, fuzzy" flagged, comments and CRLF ends ignored.
TEST(CatalogueReader, ReadsEntriesAsGettextWritesThem) {
    // In the raw string the backslashes reach the reader as written, so it has to decode them
    // itself. The last entry is an ordinary literal, since its \r\n must be real CRLF line ends.
    const Catalogue c = readFr(header + R"po(
# A comment, then a multi-line msgid.
#. {0}: a name
msgctxt "help"
msgid ""
"usage: [--data]\n"
"  a \"quoted\" \\ \t tab"
msgstr "aide ; [--data]\n\101\x42\303\251"

msgctxt "pageRun"
msgid "{0} moved"
msgid_plural "{0} moved ({1} elements)"
msgstr[0] "{0} déplacé"
msgstr[1] "{0} déplacés"
#, fuzzy
msgctxt "stale"
msgid "old"
msgstr "vieux"
)po" + "\r\nmsgctxt \"crlf\"\r\nmsgid \"a\"\r\nmsgstr \"b\"\r\n");
    EXPECT_EQ(c.code, "fr");
    EXPECT_EQ(c.nplurals, 2U);
    // The semicolon that ends the rule is not part of it, but its parentheses are.
    EXPECT_EQ(c.plural, "(n > 1)");
    // The header, with its empty msgid, is not counted among the entries.
    ASSERT_EQ(c.entries.size(), 4U);

    const Entry& help = c.entries[0];
    EXPECT_EQ(help.context, "help");
    EXPECT_EQ(help.id, "usage: [--data]\n  a \"quoted\" \\ \t tab");
    EXPECT_EQ(help.idPlural, "");
    // \101 is octal for A, \x42 hexadecimal for B, and \303\251 are the two UTF-8 bytes of é.
    EXPECT_EQ(help.forms, std::vector<std::string>{"aide ; [--data]\nAB\u00e9"});
    EXPECT_EQ(help.line, 8U);
    EXPECT_FALSE(help.fuzzy);

    const Entry& run = c.entries[1];
    EXPECT_EQ(run.context, "pageRun");
    EXPECT_EQ(run.idPlural, "{0} moved ({1} elements)");
    EXPECT_EQ(run.forms, (std::vector<std::string>{"{0} déplacé", "{0} déplacés"}));
    EXPECT_EQ(run.line, 14U);

    EXPECT_EQ(c.entries[2].context, "stale");
    // The flag belongs to the entry that follows it and must not carry over to the next one, as
    // the last check of this test confirms.
    EXPECT_TRUE(c.entries[2].fuzzy);
    // The value is "b" alone: no carriage return may stay in it.
    EXPECT_EQ(c.entries[3].forms, std::vector<std::string>{"b"});
    EXPECT_FALSE(c.entries[3].fuzzy);
}

// Without a blank line between, an entry begins at its msgctxt; without a header, the
// plural rule is English's.
TEST(CatalogueReader, EntriesWithoutBlankLinesAndNoHeader) {
    const Catalogue c = po::read("msgctxt \"a\"\nmsgid \"x\"\nmsgstr \"\"\n"
                                 "msgctxt \"b\"\nmsgid \"y\"\nmsgstr \"\"",
                                 "t.pot", "en");
    ASSERT_EQ(c.entries.size(), 2U);
    EXPECT_EQ(c.entries[1].context, "b");
    EXPECT_EQ(c.entries[1].line, 4U);
    EXPECT_EQ(c.nplurals, 2U);
    EXPECT_EQ(c.plural, "n != 1");
}

// Every catalogue the reader refuses, with the line that says why. The build stops on
// them, as it did when CMake read the catalogues.
TEST(CatalogueReader, RefusesAMalformedCatalogueWithItsLine) {
    struct Case {
        std::string text;
        std::string error;
    };
    const std::string entry = "msgctxt \"help\"\nmsgid \"x\"\nmsgstr \"y\"\n";
    // An error in a string or a line's form names that very line; one about the entry as a whole,
    // such as a missing msgstr, names the line where the entry begins. The plural rule ends up as
    // C++ code in the table, so a call such as exit(n) has to be refused here.
    const Case cases[]      = {
             {header + "\nmsgctxt \"help\"\nmsgid \"x\"\nmsgstr \"\\q\"\n",
              R"(fr.po:8: "\q" is not an escape of C's (\n, \t, \", \\, \ooo, \xhh...))"},
             {entry + "msgstr \"z\"\n", "fr.po:4: msgstr a second time in one entry"},
             {"msgctxt \"help\"\nmsgid \"x\"\nmsgstr \"\\x100\"\n",
              R"(fr.po:3: "\x" is not an escape of C's (\n, \t, \", \\, \ooo, \xhh...))"},
             {"msgctxt \"help\"\nmsgid \"x\"\nmsgstr \"a\\0b\"\n",
              "fr.po:3: a NUL character, which a text of the table cannot hold"},
             {entry + "\n\"lost\"\n", "fr.po:5: a string that continues no field"},
             {entry + "msgcomment \"x\"\n", "fr.po:4: not a line of a catalogue"},
             {"msgctxt \"help\"\nmsgid \"x\nmsgstr \"y\"\n",
              "fr.po:2: a string not closed by a double quote"},
             {"msgctxt \"help\"\nmsgid \"x\" \"z\"\nmsgstr \"y\"\n",
              "fr.po:2: text after the string's closing quote"},
             {"msgctxt \"help\"\nmsgid x\nmsgstr \"y\"\n",
              "fr.po:2: a string in double quotes was expected"},
             {"msgctxt\"help\"\n", "fr.po:1: a blank, then a string, after msgctxt"},
             {entry + "\n" + entry, "fr.po:5: a second entry \"help\" (the first at line 1)"},
             {"\nmsgctxt \"Help\"\nmsgid \"x\"\nmsgstr \"y\"\n",
              "fr.po:2: an entry needs a msgctxt that names it in the code, such as \"help\""},
             {"msgctxt \"help me\"\nmsgid \"x\"\nmsgstr \"y\"\n",
              "fr.po:1: an entry needs a msgctxt that names it in the code, such as \"help\""},
             {"msgid \"x\"\nmsgstr \"y\"\n",
              "fr.po:1: an entry needs a msgctxt that names it in the code, such as \"help\""},
             {"msgctxt \"help\"\nmsgstr \"y\"\n",
              "fr.po:1: the entry \"help\" needs a msgid, its English text"},
             {"msgctxt \"help\"\nmsgid \"x\"\n", "fr.po:1: the entry \"help\" needs a msgstr"},
             {"msgctxt \"help\"\nmsgid \"x\"\nmsgstr[0] \"y\"\n",
              "fr.po:1: the entry \"help\" takes msgstr, having no msgid_plural"},
             {"msgctxt \"help\"\nmsgid \"x\"\nmsgid_plural \"xs\"\nmsgstr \"y\"\n",
              "fr.po:1: the entry \"help\" takes msgstr[0], msgstr[1]..., having a msgid_plural"},
             {header + "\nmsgctxt \"help\"\nmsgid \"x\"\nmsgid_plural \"xs\"\nmsgstr[2] \"y\"\n",
              "fr.po:6: the entry \"help\" has msgstr[2], but Plural-Forms counts 2"},
             {header + "\n" + header,
              "fr.po:6: a second header (an entry with an empty msgid and no msgctxt)"},
             {"msgid \"\"\nmsgstr \"Plural-Forms: nplurals=2; plural=n != 1\\n\"\n",
              "fr.po:1: Plural-Forms must read \"nplurals=<1 to 6>; plural=<C expression of n>;\", not "
                   "\" nplurals=2; plural=n != 1\""},
             {"msgid \"\"\nmsgstr \"Plural-Forms: nplurals=0; plural=0;\\n\"\n",
              "fr.po:1: Plural-Forms must read \"nplurals=<1 to 6>; plural=<C expression of n>;\", not "
                   "\" nplurals=0; plural=0;\""},
             {"msgid \"\"\nmsgstr \"Plural-Forms: nplurals=2; plural=exit(n);\\n\"\n",
              "fr.po:1: Plural-Forms must read \"nplurals=<1 to 6>; plural=<C expression of n>;\", not "
                   "\" nplurals=2; plural=exit(n);\""},
    };
    for (const Case& c : cases) {
        // Adds the catalogue's text to a failure's message, as the cases share the same checks.
        SCOPED_TRACE(c.text);
        try {
            readFr(c.text);
            // Reached only when nothing was thrown. It records the failure without leaving the
            // loop, so the remaining cases still run.
            ADD_FAILURE() << "read, not refused";
        } catch (const po::Error& e) {
            // The whole message is compared, so a change to its wording or line number has to be
            // made here as well.
            EXPECT_EQ(e.what(), c.error);
        }
    }
}

// The folder is ignored. Two or three small letters pass, alone or, as in pt_BR, with an
// underscore and two capitals; a longer word, a hyphen, a wrong case, another extension or an
// empty name is refused, and the error quotes the path as given.
TEST(CatalogueReader, LanguageCodeFromTheFileName) {
    EXPECT_EQ(po::codeOf("/src/po/fr.po"), "fr");
    EXPECT_EQ(po::codeOf("po/pt_BR.po"), "pt_BR");
    EXPECT_EQ(po::codeOf("ast.po"), "ast");
    for (const std::string name : {"po/french.po", "po/fr-FR.po", "po/fr_fr.po", "po/Fr.po",
                                   "po/fr.pot", "po/fr_FRA.po", "po/.po"}) {
        try {
            po::codeOf(name);
            ADD_FAILURE() << name << ": taken for a language's code";
        } catch (const po::Error& e) {
            EXPECT_EQ(e.what(), std::string(name) +
                                    ": a catalogue is named by its language's code, as fr.po or "
                                    "pt_BR.po");
        }
    }
}

// The table: the template's entries in order, each language's texts where it has the
// entry for the same English, empty where it lacks it, marks it fuzzy or holds it for
// another English; the entries of a language that the template lacks or holds for another
// English are its strays, which the tests of the words report (Catalogue.*).
TEST(CatalogueTable, EachLanguageByTheTemplatesEntries) {
    // The template's msgstr fields are empty: the English texts in the table come from msgid and
    // msgid_plural.
    const Catalogue english = po::read(R"po(msgid ""
msgstr "Plural-Forms: nplurals=2; plural=(n != 1);\n"

msgctxt "help"
msgid "use \"it\"\n"
msgstr ""

msgctxt "missing"
msgid "missing"
msgstr ""

msgctxt "changed"
msgid "new English"
msgstr ""

msgctxt "fuzzy"
msgid "fuzzy"
msgstr ""

msgctxt "run"
msgid "{0} element"
msgid_plural "{0} elements"
msgstr[0] ""
msgstr[1] ""
)po",
                                       "tris.pot", "en");
    // Its entries are in another order than the template's, so the test also shows that they are
    // matched by context and not by position.
    const Catalogue fr      = readFr(header + R"po(
msgctxt "run"
msgid "{0} element"
msgid_plural "{0} elements"
msgstr[0] "{0} élément"
msgstr[1] "{0} éléments"

msgctxt "changed"
msgid "old English"
msgstr "vieil anglais"

#, fuzzy
msgctxt "fuzzy"
msgid "fuzzy"
msgstr "flou"

msgctxt "help"
msgid "use \"it\"\n"
msgstr "s'en servir\t« ainsi »\n"

msgctxt "extra"
msgid "extra"
msgstr "en trop"
)po");
    const std::string table = po::header(english, {fr});
    // Looks for a fragment anywhere in the table and prints both on failure; being an EXPECT, it
    // lets the later fragments be checked too.
    const auto has          = [&](const std::string& text) {
        EXPECT_NE(table.find(text), std::string::npos) << text << "\nnot in\n" << table;
    };
    // Enumerators and names follow the template's order, so a Msg's value is also the index of its
    // name.
    has("enum class Msg : std::size_t {\n    help,\n    missing,\n    changed,\n    fuzzy,\n"
        "    run,\n};\n");
    has("inline constexpr std::string_view names[] = {\n    \"help\",\n    \"missing\",\n"
        "    \"changed\",\n    \"fuzzy\",\n    \"run\",\n};\n");
    has("inline constexpr std::size_t entries = 5;\n");
    has("inline constexpr std::size_t forms   = 2;");
    // The rule is put inside parentheses of the generator's own, so one that already has them
    // shows two pairs.
    has("inline constexpr std::size_t plural_en(unsigned long n) {\n"
        "    return static_cast<std::size_t>((n != 1));\n}\n");
    has("inline constexpr std::size_t plural_fr(unsigned long n) {\n"
        "    return static_cast<std::size_t>((n > 1));\n}\n");
    // Each row holds the code, the number of forms, the plural function, the texts and the strays.
    // In French, "changed" is empty and also a stray, as its English differs; "fuzzy" is empty but
    // no stray, as its English matches; "extra" has no line of its own and appears only among the
    // strays.
    has(R"po(    {"en", 2, plural_en, {{
        {{"use \"it\"\n"}}, // help
        {{"missing"}}, // missing
        {{"new English"}}, // changed
        {{"fuzzy"}}, // fuzzy
        {{"{0} element", "{0} elements"}}, // run
    }}, {}},
    {"fr", 2, plural_fr, {{
        {{"s'en servir\t« ainsi »\n"}}, // help
        {{}}, // missing
        {{}}, // changed
        {{}}, // fuzzy
        {{"{0} élément", "{0} éléments"}}, // run
    }}, "changed\nextra\n"},
};
)po");
}

// A language with more plural forms widens every language's row; a form it leaves out is
// empty, and a control character is written so that no character after it can lengthen it.
TEST(CatalogueTable, FormsOfTheLanguageWithMost) {
    // With no header this catalogue gets the default of two forms, so the three expected below can
    // only come from the Polish one.
    const Catalogue english =
        po::read("msgctxt \"run\"\nmsgid \"{0} run\"\nmsgid_plural \"{0} runs\"\nmsgstr[0] \"\"\n",
                 "tris.pot", "en");
    // msgstr[1] is left out on purpose. The text of msgstr[0] is \0011 in the catalogue: an octal
    // escape takes at most three digits, so it is the character \001 followed by the digit 1.
    const Catalogue pl =
        po::read("msgid \"\"\nmsgstr \"Plural-Forms: nplurals=3; plural=(n==1 ? 0 : n%10>=2 && "
                 "n%10<=4 ? 1 : 2);\\n\"\n\nmsgctxt \"run\"\nmsgid \"{0} run\"\nmsgid_plural \"{0} "
                 "runs\"\nmsgstr[0] \"\\0011\"\nmsgstr[2] \"c\"\n",
                 "pl.po", "pl");
    const std::string table = po::header(english, {pl});
    EXPECT_NE(table.find("forms   = 3;"), std::string::npos) << table;
    EXPECT_NE(
        table.find("return static_cast<std::size_t>((n==1 ? 0 : n%10>=2 && n%10<=4 ? 1 : 2));"),
        std::string::npos)
        << table;
    // The form left out holds its place as {}, so "c" stays at index 2. The control character is
    // written with all three octal digits, so the 1 after it is not read as part of the escape.
    EXPECT_NE(table.find("{{\"\\0011\", {}, \"c\"}}, // run"), std::string::npos) << table;
}

TEST(CatalogueTable, Literals) {
    // An empty text becomes {} and not a pair of quotes, the same form the table uses for a text
    // that is lacking.
    EXPECT_EQ(po::literal(""), "{}");
    EXPECT_EQ(po::literal("a\"b\\c\nd\te"), R"po("a\"b\\c\nd\te")po");
    // The input is split because a hexadecimal escape takes every hex digit after it, so "\x7f1"
    // would be one character. 0x7f is 177 in octal and the carriage return, 13, is 015.
    EXPECT_EQ(po::literal("\x7f"
                          "1\r"),
              R"po("\1771\015")po");
    // UTF-8 bytes and punctuation pass through unescaped.
    EXPECT_EQ(po::literal("é [;]"), "\"é [;]\"");
}

} // namespace
