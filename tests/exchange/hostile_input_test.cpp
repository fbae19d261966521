// SPDX-License-Identifier: MIT
// Input built to hurt, through every reader: a 40 MB line, NUL bytes, nesting 100,000 deep, every
// prefix of every fixture, tiny broken fragments by the hundred thousand, and megabytes of the
// patterns a careless scanner would read over and over (quadratic time would not finish). Each reader returns, and
// whatever it returns accounts for the input (the sanitizer build watches every byte read).
#include <random>

#include "exchange/jsonld_reader.h"
#include "exchange/mastercook_text.h"
#include "exchange/mastercook_xml.h"
#include "exchange/mastercook_zip.h"
#include "tests/exchange/reader_fixtures.h"

namespace {

using exchange::SourceRecipe;
using namespace exchange_test;

using Reader = std::vector<SourceRecipe> (*)(std::string_view, const exchange::TextDecoder&);
using Sniffer = bool (*)(std::string_view);

struct Format {
    const char* name;
    Reader read;
    Sniffer looksLike;
    std::vector<std::string> fixtures;
};

const std::vector<Format>& Formats() {
    static const std::vector<Format> formats = {
        {"MasterCook text", exchange::ReadMasterCookText, exchange::LooksLikeMasterCookText,
         {"mxp_three_recipes.mxp", "mxp_mac_cp1252.mxp", "mxp_cut_short.mxp"}},
        {"MasterCook XML", exchange::ReadMasterCookXml, exchange::LooksLikeMasterCookXml,
         {"mx2_three_recipes.mx2", "mx2_utf8.mx2", "mx2_summary_last.mx2", "mx2_cut_short.mx2", "mx2_malformed_middle.mx2"}},
        {"MasterCook zip", exchange::ReadMasterCookZip, exchange::LooksLikeMasterCookZip,
         {"mz2_deflated.mz2", "mz2_stored_unnamed.mz2", "mz2_data_descriptor.mz2", "mz2_two_streamed.mz2"}},
        {"JSON-LD", exchange::ReadJsonLd, exchange::LooksLikeJsonLd,
         {"jsonld_top_object.json", "jsonld_array.json", "jsonld_sections.json", "jsonld_graph_page.html",
          "jsonld_latin1_list.html", "jsonld_cut_short.json"}},
    };
    return formats;
}

// What every answer must hold: a recipe that was read has a title; one that was not says why and
// keeps bytes for the rejects file.
void ExpectSound(const std::vector<SourceRecipe>& recipes, std::string_view input, const std::string& what) {
    for (const SourceRecipe& r : recipes) {
        if (r.problem.empty()) {
            EXPECT_FALSE(r.title.empty()) << what;
        } else if (!input.empty()) {
            EXPECT_TRUE(!r.verbatim.empty() || !r.title.empty()) << what << ": " << r.problem;
        }
        // A decoded text may be longer than its bytes, three UTF-8 bytes for one at most.
        EXPECT_LE(r.verbatim.size(), 3 * input.size()) << what;
    }
}

TEST(HostileInputTest, EveryPrefixOfEveryFixture) {
    for (const Format& format : Formats()) {
        for (const std::string& name : format.fixtures) {
            const std::string file = Fixture(name);
            const std::size_t whole = format.read(file, MarkingDecoder()).size();
            for (std::size_t length = 0; length <= file.size(); ++length) {
                const std::string_view prefix = std::string_view(file).substr(0, length);
                const auto recipes = format.read(prefix, MarkingDecoder());
                format.looksLike(prefix);
                ExpectSound(recipes, prefix, name + " cut at " + std::to_string(length));
                // The zip may lose its directory and the text formats their last lines without a
                // trace, but no prefix of the other files holds more recipes than the whole.
                if (format.read != exchange::ReadMasterCookZip) {
                    EXPECT_LE(recipes.size(), whole + 1) << name << " cut at " << length;
                }
            }
        }
    }
}

struct HostileCase {
    const char* name;
    std::string input;
};

std::vector<HostileCase> HostileInputs() {
    const std::string line(std::size_t{40} << 20, 'x');
    std::vector<HostileCase> cases = {
        {"40 MB line alone", line},
        {"40 MB title of a text export", "*  Exported from  MasterCook  *\n\n" + line + "\n"},
        {"40 MB attribute", "<mx2><RcpE name=\"" + line + "\"></RcpE></mx2>"},
        {"40 MB JSON string", "{\"@type\":\"Recipe\",\"name\":\"" + line + "\"}"},
        {"4 MB of ampersands in JSON", "{\"@type\":\"Recipe\",\"name\":\"" + std::string(std::size_t{4} << 20, '&') + "\"}"},
        {"4 MB of unclosed tags in JSON text",
         "{\"@type\":\"Recipe\",\"name\":\"T\",\"recipeInstructions\":\"" + [] {
             std::string s;
             for (int k = 0; k < (1 << 20); ++k) s += "<p a";
             return s;
         }() + "\"}"},
        {"4 MB of unclosed XML tags", [] {
             std::string s = "<mx2>";
             for (int k = 0; k < (700 << 10); ++k) s += "<a b=\"";
             return s;
         }()},
        {"4 MB of unclosed comments", [] {
             std::string s = "<mx2>";
             for (int k = 0; k < (450 << 10); ++k) s += "<!--<RcpE";
             return s;
         }()},
        {"JSON nested 100,000 deep", std::string(100000, '[') + std::string(100000, ']')},
        {"JSON objects nested 100,000 deep", [] {
             std::string s;
             for (int k = 0; k < 100000; ++k) s += "{\"@type\":\"Recipe\",\"a\":";
             return s + "1" + std::string(100000, '}');
         }()},
        {"XML nested 100,000 deep", "<mx2><RcpE name=\"A\">" + [] {
             std::string s;
             for (int k = 0; k < 100000; ++k) s += "<DirS>";
             return s;
         }() + "</RcpE></mx2>"},
        {"page with deep JSON-LD", "<html><script type=\"application/ld+json\">" + std::string(100000, '[') + "</script>"},
        {"NUL bytes everywhere", std::string(4096, '\0')},
        {"recipe openings only, text", [] {
             std::string s;
             for (int k = 0; k < 200000; ++k) s += "* Exported from MasterCook *\n";
             return s;
         }()},
        {"recipe openings only, XML", [] {
             std::string s = "<mx2>";
             for (int k = 0; k < 400000; ++k) s += "<RcpE";
             return s;
         }()},
        {"zip headers only", [] {
             std::string s;
             for (int k = 0; k < 100000; ++k) s += std::string("PK\x03\x04", 4) + std::string(22, '\0') + "\x05\0\0\0a.mx2";
             return s;
         }()},
    };
    // The fixtures with NUL bytes put between their lines and inside them.
    for (const Format& format : Formats())
        for (const std::string& name : format.fixtures) {
            std::string file = Fixture(name);
            for (std::size_t at = 7; at < file.size(); at += 13) file[at] = '\0';
            cases.push_back({"NUL bytes in a fixture", file});
        }
    // Random bytes from a fixed seed, and fixtures with random bytes changed.
    std::mt19937 random(20260101);
    for (int k = 0; k < 20; ++k) {
        std::string bytes(4000, '\0');
        for (char& c : bytes) c = static_cast<char>(random());
        cases.push_back({"random bytes", bytes});
        for (const Format& format : Formats()) {
            std::string file = Fixture(format.fixtures[0]);
            for (int n = 0; n < 8; ++n) file[random() % file.size()] = static_cast<char>(random());
            cases.push_back({"fixture with random changes", file});
        }
    }
    return cases;
}

TEST(HostileInputTest, EveryReaderReturnsSoundly) {
    for (const HostileCase& c : HostileInputs()) {
        for (const Format& format : Formats()) {
            CountingDecoder decoder;
            const auto recipes = format.read(c.input, decoder.Get());
            format.looksLike(std::string_view(c.input).substr(0, std::size_t{64} << 10));
            ExpectSound(recipes, c.input, std::string(c.name) + " read as " + format.name);
            // However many openings it has, nothing near that many entries comes back.
            EXPECT_LT(recipes.size(), std::size_t{70000}) << c.name << " read as " << format.name;
        }
    }
}

TEST(HostileInputTest, DeepJsonIsReportedNotFollowed) {
    const auto recipes = exchange::ReadJsonLd(std::string(100000, '[') + std::string(100000, ']'), MarkingDecoder());
    ASSERT_EQ(recipes.size(), 1u);
    EXPECT_EQ(recipes[0].problem.substr(0, 31), "the JSON is nested too deeply (");
    // Nesting a recipe can really have is read.
    std::string nested = "{\"@type\":\"Recipe\",\"name\":\"Deep\",\"x\":" + std::string(150, '[') + std::string(150, ']') + "}";
    const auto deep = exchange::ReadJsonLd(nested, MarkingDecoder());
    ASSERT_EQ(deep.size(), 1u);
    EXPECT_EQ(deep[0].title, "Deep");
    EXPECT_EQ(deep[0].problem, "");
}

TEST(HostileInputTest, TinyBrokenFragmentsShareOneEntry) {
    std::string openings;
    for (int k = 0; k < 1000; ++k) openings += "* Exported from MasterCook *\n";
    const auto text = exchange::ReadMasterCookText(openings, MarkingDecoder());
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0].verbatim, openings) << "nothing of the input is dropped";
    EXPECT_EQ(text[0].problem, "the recipe ends before its title");
    // The same for MasterCook XML: a thousand nameless recipes in a row make one entry.
    std::string nameless;
    for (int k = 0; k < 1000; ++k) nameless += "<RcpE></RcpE>";
    const auto xml = exchange::ReadMasterCookXml("<mx2>" + nameless + "</mx2>", MarkingDecoder());
    ASSERT_EQ(xml.size(), 1u);
    EXPECT_EQ(xml[0].verbatim, nameless);
    EXPECT_EQ(xml[0].problem, "the recipe has no name");
}

} // namespace
