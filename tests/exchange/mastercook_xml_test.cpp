// SPDX-License-Identifier: MIT
// MasterCook XML exports as MasterCook writes them: a declaration out of order, Windows-1252 bytes
// under ISO-8859-1, raw quotes and ampersands in attributes, control bytes, CR LF around element
// text, the embedded text export; and files cut short or broken in the middle.
#include "exchange/mastercook_xml.h"

#include "tests/exchange/reader_fixtures.h"

namespace {

using exchange::ReadMasterCookXml;
using exchange::SourceRecipe;
using namespace exchange_test;
using ::testing::ElementsAre;

// Covers a whole export: one recipe with nearly every field, one with few, and one that has just
// its embedded text export. The exact strings show that character references, raw quotes and
// Windows-1252 bytes are all settled before the fields are handed out.
TEST(MasterCookXmlTest, ReadsThreeRecipesAsWritten) {
    const std::string file = Fixture("mx2_three_recipes.mx2");
    const auto recipes = ReadMasterCookXml(file, MarkingDecoder());
    ASSERT_EQ(recipes.size(), 3u);
    EXPECT_EQ(Problems(recipes), 0u);

    const SourceRecipe& salsa = recipes[0];
    EXPECT_EQ(salsa.title, "Jo’s \"Best\" Salsa & Chips");
    EXPECT_THAT(salsa.categories, ElementsAre("Appetizers", "Mexican", "Jalapeño Things"));
    // "SALSA" is a heading and "more to taste, if you like" a line of text; neither carries an
    // amount. The preparation is joined to the name with " -- ". IngredientLines takes these forms
    // one at a time.
    EXPECT_THAT(salsa.ingredients, ElementsAre("SALSA", "1 1/2 pounds ripe tomatoes -- seeded & diced", "1 jalapeño",
                                               "1/4 cup Café Sauce", "more to taste, if you like"));
    // The angle brackets belong to the text here. Real tags inside the directions are dropped and
    // just their content is kept, as ReferencesControlsAndLineEnds shows, so references must not
    // be turned into brackets before the tags are taken out.
    EXPECT_EQ(salsa.directions, "Chop everything <finely>.\n\nChill one hour.\nServe with chips.");
    // The order of the pairs counts. An element that carries a label or name of its own gives it
    // to the key, as with "Formatted by" and "Rating Taste"; others have a fixed key.
    EXPECT_EQ(salsa.extras, (Extras{{"Recipe By", "Bea \"B\" & Co."},
                                    {"Servings", "6"},
                                    {"Preparation Time", "0:20"},
                                    {"Description", "A “fresh” salsa"},
                                    {"Cuisine", "Mexican"},
                                    {"Source", "Grandma's card"},
                                    {"Formatted by", "Zestory test kitchen"},
                                    {"Copyright", "® 2026 Nobody"},
                                    {"Yield", "3 cups"},
                                    {"Total Time", "1:20"},
                                    {"Rating Taste", "5"},
                                    {"Notes", "Keeps a day."},
                                    {"Wine", "A light lager"},
                                    {"Serving Ideas", "With tacos"},
                                    {"Nutrition", "Per serving: 40 calories"}}));
    // The raw text runs from the start tag of the recipe to its end tag, both included. The two
    // lengths, 10 and 7, are those of the strings compared.
    EXPECT_EQ(salsa.verbatim.substr(0, 10), "<RcpE name");
    EXPECT_EQ(salsa.verbatim.substr(salsa.verbatim.size() - 7), "</RcpE>");

    const SourceRecipe& rice = recipes[1];
    EXPECT_EQ(rice.title, "Plain Rice");
    EXPECT_THAT(rice.categories, ElementsAre("Side Dishes"));
    EXPECT_THAT(rice.ingredients, ElementsAre("1 cup long-grain rice", "2 cups water"));
    EXPECT_EQ(rice.directions, "Simmer covered 18 minutes.");
    EXPECT_TRUE(rice.extras.empty());

    // Its fields are missing: the text export embedded in it holds the recipe.
    const SourceRecipe& text = recipes[2];
    EXPECT_EQ(text.title, "Only Text");
    EXPECT_THAT(text.categories, ElementsAre("Breads"));
    EXPECT_THAT(text.ingredients, ElementsAre("3 cups flour", "1 cup water"));
    EXPECT_EQ(text.directions, "Knead & bake.");
    EXPECT_EQ(text.extras, (Extras{{"Recipe By", "Ada"}}));
    // The file's own declaration settles how its bytes are read, so the caller's decoder has no
    // part in it. The mark "[decoded]" in a title would show that it had been used.
    for (const auto& r : recipes) EXPECT_EQ(r.title.find("[decoded]"), std::string::npos);
}

TEST(MasterCookXmlTest, Utf8AndUndeclaredFiles) {
    const auto danish = ReadMasterCookXml(Fixture("mx2_utf8.mx2"), MarkingDecoder());
    ASSERT_EQ(danish.size(), 1u);
    EXPECT_EQ(danish[0].title, "Smørrebrød & more");
    EXPECT_EQ(danish[0].extras, (Extras{{"Recipe By", "Søren"}}));
    EXPECT_THAT(danish[0].ingredients, ElementsAre("2 slices rugbrød"));
    EXPECT_EQ(danish[0].directions, "Butter it — generously.");

    const auto plain = ReadMasterCookXml(Fixture("mx2_summary_last.mx2"), MarkingDecoder());
    EXPECT_THAT(Titles(plain), ElementsAre("First", "Second"));
    EXPECT_EQ(Problems(plain), 0u);
    EXPECT_THAT(plain[1].ingredients, ElementsAre("2 b"));
}

// Three outcomes in one file: a recipe read in full, one cut in the middle, and one that the file
// no longer reaches. The third is known from the summary alone, which gives its title, so the
// number of recipes still matches what the export lists.
TEST(MasterCookXmlTest, FileCutShortAccountsForEveryListedRecipe) {
    const auto recipes = ReadMasterCookXml(Fixture("mx2_cut_short.mx2"), MarkingDecoder());
    ASSERT_EQ(recipes.size(), 3u);
    EXPECT_THAT(Titles(recipes), ElementsAre("Jo’s \"Best\" Salsa & Chips", "Plain Rice", "Only Text"));
    EXPECT_EQ(recipes[0].problem, "");
    EXPECT_EQ(recipes[1].problem, "the file ends in the middle of the recipe");
    // The 24 characters compared are the start tag up to the space after the name, so the raw text
    // of the cut recipe starts at its own tag and not at the end of the one before.
    EXPECT_EQ(recipes[1].verbatim.substr(0, 24), "<RcpE name=\"Plain Rice\" ");
    EXPECT_EQ(recipes[2].problem, "the file ends before this recipe, which its summary lists");
}

// Damage has to stay within the recipe that holds it. The one before keeps its fields, and reading
// starts afresh at the next start tag, so "After" comes back whole.
TEST(MasterCookXmlTest, BrokenRecipeInTheMiddle) {
    const std::string file = Fixture("mx2_malformed_middle.mx2");
    const auto recipes = ReadMasterCookXml(file, MarkingDecoder());
    ASSERT_EQ(recipes.size(), 3u);
    EXPECT_THAT(Titles(recipes), ElementsAre("Before", "Broken", "After"));
    EXPECT_EQ(recipes[0].problem, "");
    EXPECT_THAT(recipes[0].ingredients, ElementsAre("1 pinch salt"));
    EXPECT_EQ(recipes[1].problem, "malformed XML");
    // The raw text of the broken recipe reaches up to the start tag of the next one, bytes
    // unchanged. Its end can't be taken from its own markup, which is what is broken.
    EXPECT_EQ(recipes[1].verbatim, file.substr(file.find("<RcpE name=\"Broken\""),
                                               file.find("<RcpE name=\"After\"") - file.find("<RcpE name=\"Broken\"")));
    EXPECT_EQ(recipes[2].problem, "");
    EXPECT_THAT(recipes[2].ingredients, ElementsAre("1 tablespoon oil"));
    EXPECT_EQ(recipes[2].directions, "Oil.");
}

// rawTitle holds the bytes as the file has them, title the UTF-8 text they must become.
// decoderUsed says whether the caller's decoder had to be asked.
struct CharsetCase {
    const char* name;
    std::string declaration;
    std::string rawTitle;
    std::string title;
    bool decoderUsed;
};

TEST(MasterCookXmlTest, EncodingAsDeclared) {
    // The bytes 0x93 and 0x94 are control codes in ISO-8859-1 but curly quotes in Windows-1252, so
    // a file declared as the former is read as the latter. The decoder is the last resort: for
    // bytes that aren't UTF-8 with no declaration or a wrong one, and for an unknown code page. In
    // the last case, taking the attribute for a declaration would turn the two bytes of "é" into
    // two letters.
    const CharsetCase cases[] = {
        {"ISO-8859-1 holding Windows-1252", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>", "Caf\xe9 \x93x\x94",
         "Café “x”", false},
        {"windows-1252", "<?xml version='1.0' encoding='windows-1252'?>", "Caf\xe9 \x96", "Café –", false},
        {"UTF-8", "<?xml version=\"1.0\" encoding=\"utf-8\"?>", "Caf\xc3\xa9", "Café", false},
        {"UTF-8 byte order mark", "\xEF\xBB\xBF<?xml version=\"1.0\"?>", "Caf\xc3\xa9", "Café", false},
        {"ISO-8859-15", "<?xml version=\"1.0\" encoding=\"ISO-8859-15\"?>", "\xa4\xa6\xa8\xb4\xb8\xbc\xbd\xbe\xe9",
         "€ŠšŽžŒœŸé", false},
        {"undeclared, UTF-8", "", "Caf\xc3\xa9", "Café", false},
        {"undeclared, not UTF-8", "", "Caf\xe9", "Café", true},
        {"declared UTF-8, not UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "Caf\xe9", "Café", true},
        {"a code page we do not know", "<?xml version=\"1.0\" encoding=\"x-mac-roman\"?>", "Caf\xe9", "Café", true},
        {"an encoding attribute is no declaration", "<mx2 encoding=\"ISO-8859-1\">", "Caf\xc3\xa9", "Café", false},
    };
    for (const CharsetCase& c : cases) {
        CountingDecoder decoder;
        const auto recipes =
            ReadMasterCookXml(c.declaration + "<mx2><RcpE name=\"" + c.rawTitle + "\"></RcpE></mx2>", decoder.Get());
        ASSERT_EQ(recipes.size(), 1u) << c.name;
        EXPECT_EQ(recipes[0].title, c.title) << c.name;
        // Whether the decoder was called is what matters here, not how often, so the count is
        // reduced to a yes or no.
        EXPECT_EQ(decoder.calls > 0, c.decoderUsed) << c.name;
    }
}

// Shared by three tests: raw is element text in one, whole elements in another and the attributes
// of a start tag in the third. text is the single string expected from it.
struct TextCase {
    const char* name;
    std::string raw;
    std::string text;
};

TEST(MasterCookXmlTest, ReferencesControlsAndLineEnds) {
    // The literal with control bytes is split because a hex escape takes every hex digit that
    // follows: "\x02b" would be one escape. Number 150 is 0x96, an en dash in Windows-1252. Line
    // breaks and indentation around the text go, while the break inside becomes "\n". A name that
    // isn't known, such as "&bogus;", stays as typed, and so does a bare "&".
    const TextCase cases[] = {
        {"XML's own references", "&amp; &lt;&gt; &quot;&apos;", "& <> \"'"},
        {"numeric references", "&#233;&#xE9;&#XE9;", "ééé"},
        {"HTML names", "&eacute; &frac12; &nbsp;x", "é ½ \xC2\xA0x"},
        {"Windows-1252 punctuation by number", "a&#150;b", "a–b"},
        {"unknown and bare ampersands stay", "&bogus; & R&D", "&bogus; & R&D"},
        {"control bytes dropped", "a\x02" "b\x1f" "c", "abc"},
        {"CR LF and surrounding lines", "\r\n  first\r\nsecond\r\n", "first\nsecond"},
        {"CDATA keeps its ampersands", "<![CDATA[&amp; <b>]]>", "&amp; <b>"},
        {"a comment inside", "be<!-- note -->fore", "before"},
        {"tabs as spaces", "a\tb", "a b"},
        {"a processing instruction inside", "a<?pi x?>b", "ab"},
        {"tags inside dropped, their text kept", "Mix <b>well</b> <i>now</i>", "Mix well now"},
    };
    for (const TextCase& c : cases) {
        const auto recipes =
            ReadMasterCookXml("<mx2><RcpE name=\"T\"><DirS><DirT>" + c.raw + "</DirT></DirS></RcpE></mx2>", MarkingDecoder());
        ASSERT_EQ(recipes.size(), 1u) << c.name;
        EXPECT_EQ(recipes[0].directions, c.text) << c.name;
    }
}

// titles and problems run in parallel, one entry for each recipe that must come back. An empty
// title is expected where no name could be read.
struct ShapeCase {
    const char* name;
    std::string xml;
    std::vector<std::string> titles;
    std::vector<bool> problems;
};

TEST(MasterCookXmlTest, DamagedShapes) {
    // An unclosed comment must not swallow the recipe after it, nor an unclosed CDATA section the
    // next recipe. A name alone is enough for a sound recipe, so the self-closing one has no
    // problem, while ingredients without a name do give one. With the closing quote missing, no
    // title is taken from what follows.
    const ShapeCase cases[] = {
        {"no recipes", "<mx2></mx2>", {}, {}},
        {"end tag missing before the next recipe", "<mx2><RcpE name=\"A\"><RcpE name=\"B\"></RcpE></mx2>",
         {"A", "B"}, {true, false}},
        {"recipe without a name", "<mx2><RcpE><IngR name=\"x\"/></RcpE></mx2>", {""}, {true}},
        {"unclosed comment before the recipes", "<mx2><!-- oops <RcpE name=\"A\"></RcpE></mx2>", {"A"}, {false}},
        {"unclosed CDATA inside a recipe", "<mx2><RcpE name=\"A\"><RTxt><![CDATA[abc</RTxt></RcpE><RcpE name=\"B\"></RcpE>",
         {"A", "B"}, {true, false}},
        {"self-closing recipe", "<mx2><RcpE name=\"A\"/></mx2>", {"A"}, {false}},
        {"attribute value never closed", "<mx2><RcpE name=\"A></RcpE></mx2>", {""}, {true}},
        {"cut inside the start tag", "<mx2><RcpE name=\"A\"></RcpE><RcpE name=\"B", {"A", ""}, {false, true}},
    };
    for (const ShapeCase& c : cases) {
        const auto recipes = ReadMasterCookXml(c.xml, MarkingDecoder());
        EXPECT_EQ(Titles(recipes), c.titles) << c.name;
        // Just the presence of a problem is compared, not its words, so the messages can change
        // without touching these cases.
        std::vector<bool> problems;
        for (const auto& r : recipes) problems.push_back(!r.problem.empty());
        EXPECT_EQ(problems, c.problems) << c.name;
        // Even a recipe that couldn't be read must carry its raw text, as there may be nothing
        // else left of it.
        for (const auto& r : recipes) EXPECT_FALSE(r.verbatim.empty()) << c.name;
    }
}

TEST(MasterCookXmlTest, IngredientLines) {
    // Zeros go only behind a decimal point with digits before it: "1.250000" becomes "1.25", while
    // "10", "1.5.0" and ".50" stay as they are. The codes S and T drop amount and unit, so a
    // quantity of 1 on "TOPPING" isn't shown. A preparation counts only inside its ingredient, and
    // a CR LF pair within an attribute becomes one space.
    const TextCase cases[] = {
        {"amount, unit, name and preparation", "<IngR name=\"onion\" unit=\"large\" qty=\"1\"><IPrp>chopped</IPrp></IngR>",
         "1 large onion -- chopped"},
        {"preparation alone", "<IngR><IPrp>to serve</IPrp></IngR>", "-- to serve"},
        {"a group heading takes no amount", "<IngR name=\"TOPPING\" qty=\"1\" code=\"S\"/>", "TOPPING"},
        {"a text line takes no amount", "<IngR name=\"or use butter\" unit=\"cup\" code=\"T\"/>", "or use butter"},
        {"a preparation after the end tag is not the ingredient's", "<IngR name=\"salt\"></IngR><IPrp>stray</IPrp>", "salt"},
        {"nor after a self-closed one", "<IngR name=\"salt\"/><IPrp>stray</IPrp>", "salt"},
        {"an amount with six decimals", "<IngR name=\"milk\" unit=\"cups\" qty=\"1.250000\"/>", "1.25 cups milk"},
        {"a whole number's zeros kept", "<IngR name=\"eggs\" qty=\"10\"/>", "10 eggs"},
        {"amounts in other forms kept", "<IngR name=\"a\" qty=\"1.5.0\"/>", "1.5.0 a"},
        {"an amount without digits before the point kept", "<IngR name=\"b\" qty=\".50\"/>", ".50 b"},
        {"line breaks inside attributes", "<IngR name=\"red&#13;&#10;wine\" qty=\"1\"/>", "1 red wine"},
    };
    for (const TextCase& c : cases) {
        const auto recipes = ReadMasterCookXml("<mx2><RcpE name=\"T\">" + c.raw + "</RcpE></mx2>", MarkingDecoder());
        ASSERT_EQ(recipes.size(), 1u) << c.name;
        EXPECT_THAT(recipes[0].ingredients, ElementsAre(c.text)) << c.name;
    }
}

// One element inside a recipe, and the extras that have to come of it; an empty list means that
// the element says nothing.
struct ExtraCase {
    const char* name;
    std::string element;
    Extras extras;
};

TEST(MasterCookXmlTest, FieldsWithoutAFieldOfTheirOwn) {
    // A quantity of 0, 0.000000 or a time of 0:00 is an empty field, even with a unit beside it,
    // so no "0 cups" appears. Amounts lose their trailing zeros as in IngredientLines. Elements
    // without a label fall back on "Time" or "Source". Lines inside a note keep their indentation,
    // and the line end after the last one goes.
    const ExtraCase cases[] = {
        {"servings", "<Serv qty=\"4\"/>", {{"Servings", "4"}}},
        {"preparation time", "<PrpT elapsed=\"1:15\"/>", {{"Preparation Time", "1:15"}}},
        {"total time", "<TTim elapsed=\"2:00\"/>", {{"Total Time", "2:00"}}},
        {"other time with its label", "<AltT label=\"Chill\" elapsed=\"4:00\"/>", {{"Chill", "4:00"}}},
        {"other time without a label", "<AltT elapsed=\"0:10\"/>", {{"Time", "0:10"}}},
        {"other source without a label", "<AltS source=\"A book\"/>", {{"Source", "A book"}}},
        {"yield without a unit", "<Yield qty=\"12\"/>", {{"Yield", "12"}}},
        {"yield with a unit", "<Yield unit=\"rolls\" qty=\"12\"/>", {{"Yield", "12 rolls"}}},
        {"rating", "<RatS><RatE name=\"Ease\" value=\"3\"/></RatS>", {{"Rating Ease", "3"}}},
        {"empty values say nothing", "<Serv qty=\"\"/><Desc>  </Desc><Wine></Wine>", {}},
        {"MasterCook's values of an empty field say nothing",
         "<Serv qty=\"0\"/><PrpT elapsed=\"0:00\"/><TTim elapsed=\"0:00\"/><Yield unit=\"cups\" qty=\"0.000000\"/>", {}},
        {"numbers with six decimals", "<Serv qty=\"4.000000\"/><Yield unit=\"cups\" qty=\"2.500000\"/>",
         {{"Servings", "4"}, {"Yield", "2.5 cups"}}},
        {"a note of several lines", "<Note>one\r\n  two\r\n</Note>", {{"Notes", "one\n  two"}}},
        {"links to nutrient data are not text", "<IngR name=\"egg\"><INtI>123</INtI><IERp>x</IERp></IngR>", {}},
    };
    for (const ExtraCase& c : cases) {
        const auto recipes = ReadMasterCookXml("<mx2><RcpE name=\"T\">" + c.element + "</RcpE></mx2>", MarkingDecoder());
        ASSERT_EQ(recipes.size(), 1u) << c.name;
        EXPECT_EQ(recipes[0].extras, c.extras) << c.name;
    }
}

TEST(MasterCookXmlTest, RawQuotesInAttributes) {
    // A quote inside a value doesn't end it just by being there: in the first case the title runs
    // on through "Best" to the quote before the next attribute. In the second, "a=b" must not be
    // taken for a new attribute. A backslash has no special meaning to the format and stays in the
    // title.
    const TextCase cases[] = {
        {"quoted word", "name=\"The \"Best\" Pie\" author=\"x\"", "The \"Best\" Pie"},
        {"quote before an equals sign", "name=\"say \"a=b\" now\">", "say \"a=b\" now"},
        {"quote at the end of the value", "name=\"12\"\" pan\" img=\"\"", "12\"\" pan"},
        {"single quotes", "name='Jo\\'s' author=''", "Jo\\'s"},
        {"unquoted", "name=Plain author=x", "Plain"},
    };
    for (const TextCase& c : cases) {
        std::string tag = "<RcpE " + c.raw;
        // One case brings its own closing bracket, because its value is the last thing in the tag;
        // the others get it here.
        if (tag.back() != '>') tag += ">";
        const auto recipes = ReadMasterCookXml("<mx2>" + tag + "</RcpE></mx2>", MarkingDecoder());
        ASSERT_EQ(recipes.size(), 1u) << c.name;
        EXPECT_EQ(recipes[0].title, c.text) << c.name;
    }
}

TEST(MasterCookXmlTest, LooksLike) {
    EXPECT_TRUE(exchange::LooksLikeMasterCookXml(Fixture("mx2_three_recipes.mx2")));
    EXPECT_TRUE(exchange::LooksLikeMasterCookXml(Fixture("mx2_summary_last.mx2")));
    // A byte order mark and spaces may stand before the root element, but other text may not. The
    // element name must match as a whole, so "mx2x" is refused.
    EXPECT_TRUE(exchange::LooksLikeMasterCookXml("\xEF\xBB\xBF  <mx2>"));
    EXPECT_FALSE(exchange::LooksLikeMasterCookXml("<?xml version=\"1.0\"?><mx2x></mx2x>"));
    EXPECT_FALSE(exchange::LooksLikeMasterCookXml("text <mx2 source=\"x\">"));
    EXPECT_FALSE(exchange::LooksLikeMasterCookXml(Fixture("mxp_three_recipes.mxp")));
}

} // namespace
