// SPDX-License-Identifier: MIT
// schema.org Recipe JSON-LD in .json files and saved pages: every place a Recipe sits, every shape
// of its instructions, ingredients, categories and yield, references and tags in its texts, and
// the invalid JSON pages carry.
#include "exchange/jsonld_reader.h"

#include "tests/exchange/reader_fixtures.h"

namespace {

using exchange::ReadJsonLd;
using exchange::SourceRecipe;
using namespace exchange_test;
using ::testing::ElementsAre;

// Checks a result's fields one by one, from title to verbatim source. ElementsAre and the equality
// checks need the same items in the same order, so an added, lost or moved entry fails too.
TEST(JsonLdTest, TopLevelRecipe) {
    const auto recipes = ReadJsonLd(Fixture("jsonld_top_object.json"), MarkingDecoder());
    ASSERT_EQ(recipes.size(), 1u);
    const SourceRecipe& soup = recipes[0];
    // An empty problem marks a recipe that was read without fault; the broken inputs further down
    // expect a message here instead.
    EXPECT_EQ(soup.problem, "");
    EXPECT_EQ(soup.title, "Tomato & Basil Soup");
    EXPECT_THAT(soup.ingredients, ElementsAre("1 kg tomatoes", "1 bunch basil", "2 tbsp olive oil", "½ tsp salt"));
    // Two kinds of break carry the structure: a single line end stays within a step, while an
    // empty line parts one step from the next. The & shows that character references are resolved
    // or passed through as plain text by the time the directions are built.
    EXPECT_EQ(soup.directions, "Roast the tomatoes.\nBlend with the basil.\n\nSeason & serve.");
    EXPECT_THAT(soup.categories, ElementsAre("Soups", "Starters"));
    // Extras are expected under readable labels instead of schema.org property names, with times
    // spelt out in words. The comparison covers the whole list, so a property that newly turns
    // into an extra has to be added here.
    EXPECT_EQ(soup.extras, (Extras{{"Description", "A quick soup for summer."},
                                   {"Author", "Ada Pinnock"},
                                   {"Yield", "4"},
                                   {"Preparation Time", "15 minutes"},
                                   {"Cooking Time", "1 hour 30 minutes"},
                                   {"Total Time", "1 hour 45 minutes"},
                                   {"Cuisine", "Italian"},
                                   {"Keywords", "tomato, basil"},
                                   {"Source", "https://example.org/tomato-soup"}}));
    // Taking as many bytes from the start of the fixture as verbatim holds makes this a prefix
    // check: the recipe's source text must be byte for byte what the file has. A prefix of any
    // length would pass, so the next line pins its end to a closing brace.
    EXPECT_EQ(soup.verbatim, std::string(Fixture("jsonld_top_object.json").substr(0, soup.verbatim.size())));
    EXPECT_EQ(soup.verbatim.back(), '}');
}

TEST(JsonLdTest, ArrayOfObjects) {
    const auto recipes = ReadJsonLd(Fixture("jsonld_array.json"), MarkingDecoder());
    // ASSERT and not EXPECT, because the lines below index both elements and would read past the
    // end of a shorter vector.
    ASSERT_EQ(recipes.size(), 2u) << "the WebSite object is not a recipe";
    EXPECT_EQ(Problems(recipes), 0u);
    EXPECT_EQ(recipes[0].title, "Apple Crumble");
    EXPECT_THAT(recipes[0].categories, ElementsAre("Desserts", "Baking"));
    // Several yields are joined with a comma into one extra. Values that differ as text both stay,
    // as 12 and 12 Stücke do here; an exact repeat is dropped, as the table in ExtrasAndDurations
    // shows.
    EXPECT_EQ(recipes[0].extras, (Extras{{"Yield", "12, 12 Stücke"}}));
    EXPECT_THAT(recipes[0].ingredients, ElementsAre("4 apples", "100 g flour", "75 g butter"));
    EXPECT_EQ(recipes[0].directions, "Slice the apples.\n\nRub flour and butter.\n\nBake 40 minutes.");
    EXPECT_EQ(recipes[1].title, "Lemonade");
    EXPECT_THAT(recipes[1].ingredients, ElementsAre("3 lemons", "1 l water"));
    EXPECT_EQ(recipes[1].directions, "Squeeze.\n\nMix\nStir in the water.");
    // The expected prefix is 52 characters long. It begins with the object's own brace, so the
    // source text of an array element leaves out the array's opening bracket and any neighbour
    // before it.
    EXPECT_EQ(recipes[0].verbatim.substr(0, 52), "{\"@context\": \"https://schema.org\", \"@type\": \"Recipe\"");
    EXPECT_EQ(recipes[1].verbatim.back(), '}');
}

TEST(JsonLdTest, SectionsKeepTheirNames) {
    const auto recipes = ReadJsonLd(Fixture("jsonld_sections.json"), MarkingDecoder());
    ASSERT_EQ(recipes.size(), 1u);
    EXPECT_THAT(recipes[0].ingredients, ElementsAre("3 eggs", "200 g sugar", "200 g flour"));
    // A section's name takes a line of its own directly above its first step, joined by one line
    // end, while steps and sections are parted by an empty line. The flat text thus keeps the
    // grouping without extra markup.
    EXPECT_EQ(recipes[0].directions,
              "For the sponge\nBeat eggs and sugar.\n\nFold in the flour.\n\nFor the icing\nWhip the cream.\n\n"
              "Decoration\nAdd berries.\n\nAssemble & chill.");
}

TEST(JsonLdTest, SavedPageWithGraph) {
    const auto recipes = ReadJsonLd(Fixture("jsonld_graph_page.html"), MarkingDecoder());
    ASSERT_EQ(recipes.size(), 1u);
    const SourceRecipe& bread = recipes[0];
    EXPECT_EQ(bread.problem, "");
    EXPECT_EQ(bread.title, "Rosemary Focaccia – the easy way");
    EXPECT_THAT(bread.categories, ElementsAre("Breads"));
    EXPECT_THAT(bread.ingredients, ElementsAre("500 g flour", "1 tsp dried yeast", "Salt & rosemary"));
    EXPECT_EQ(bread.directions, "Mix the dough.\nLet it rise\nfor two hours.\n\nDimple, drizzle & bake at 220°C.");
    EXPECT_EQ(bread.extras, (Extras{{"Author", "Bea, Cy"}, {"Yield", "1 tray"}}));
    // The first 27 characters end in the middle of NewsArticle, which is enough to show that
    // verbatim starts at the recipe object, not at the page or at the graph around it.
    EXPECT_EQ(bread.verbatim.substr(0, 27), "{\"@type\":[\"Recipe\",\"NewsArt");
}

TEST(JsonLdTest, Latin1PageWithListOfRecipes) {
    CountingDecoder decoder;
    const auto recipes = ReadJsonLd(Fixture("jsonld_latin1_list.html"), decoder.Get());
    // The decoder is the fallback for bytes of unknown encoding. A charset stated in the page
    // makes it unnecessary, so even one call would mean the statement was ignored.
    EXPECT_EQ(decoder.calls, 0) << "the page states its charset";
    ASSERT_EQ(recipes.size(), 2u);
    EXPECT_EQ(recipes[0].title, "Crêpes");
    // The letter œ does not exist in ISO-8859-1, so turning a single byte directly into the code
    // point of the same number could not produce it.
    EXPECT_THAT(recipes[0].ingredients, ElementsAre("2 œufs"));
    EXPECT_EQ(recipes[0].directions, "Mélanger.");
    EXPECT_EQ(recipes[1].title, "Galettes");
    EXPECT_EQ(recipes[1].directions, "Cuire.");
}

// Damage stays with the recipe it hits: the complete one before the cut keeps an empty problem,
// and the cut one is still returned with the title read so far, a message and its source text from
// the opening brace on.
TEST(JsonLdTest, FileCutShort) {
    const auto recipes = ReadJsonLd(Fixture("jsonld_cut_short.json"), MarkingDecoder());
    ASSERT_EQ(recipes.size(), 2u);
    EXPECT_EQ(recipes[0].title, "Apple Crumble");
    EXPECT_EQ(recipes[0].problem, "");
    EXPECT_EQ(recipes[1].title, "Lemonade");
    EXPECT_EQ(recipes[1].problem, "the recipe's JSON is cut short or broken");
    EXPECT_EQ(recipes[1].verbatim.substr(0, 12), "{\"@context\":");
}

// One input and the titles it should give. The tables on recipe places, page shapes, script tags
// and real sites share this type, so json may hold a whole HTML page as well as bare JSON.
struct ShapeCase {
    const char* name;
    std::string json;
    // Titles in the order of the results. A single empty string stands for input without a recipe,
    // for which the reader still returns one untitled entry that carries a problem; an empty
    // vector would mean no entry at all.
    std::vector<std::string> titles;
};

TEST(JsonLdTest, WhereRecipesSit) {
    // The type must be Recipe as a whole word once a prefix or URL path is taken off, so Recipes
    // does not count. In an array of types one match is enough. A recipe nested in another's
    // instructions becomes a result of its own after the outer one, hence A and then B.
    const ShapeCase cases[] = {
        {"top-level object", R"({"@type":"Recipe","name":"A"})", {"A"}},
        {"top-level array", R"([{"@type":"Recipe","name":"A"},{"@type":"Recipe","name":"B"}])", {"A", "B"}},
        {"@graph", R"({"@context":"https://schema.org","@graph":[{"@type":"WebPage"},{"@type":"Recipe","name":"A"}]})", {"A"}},
        {"@type array", R"({"@type":["NewsArticle","Recipe"],"name":"A"})", {"A"}},
        {"@type with a prefix", R"({"@type":"schema:Recipe","name":"A"})", {"A"}},
        {"@type as a URL", R"({"@type":"https://schema.org/Recipe","name":"A"})", {"A"}},
        {"@context as an object", R"({"@context":{"@vocab":"https://schema.org/"},"@type":"Recipe","name":"A"})", {"A"}},
        {"item of a list", R"({"@type":"ItemList","itemListElement":[{"@type":"ListItem","item":{"@type":"Recipe","name":"A"}}]})", {"A"}},
        {"a recipe inside instructions", R"({"@type":"Recipe","name":"A","recipeInstructions":[{"@type":"Recipe","name":"B"}]})", {"A", "B"}},
        {"two values one after the other", "{\"@type\":\"Recipe\",\"name\":\"A\"}\n{\"@type\":\"Recipe\",\"name\":\"B\"}", {"A", "B"}},
        {"trailing commas", R"([{"@type":"Recipe","name":"A",},])", {"A"}},
        {"headline instead of a name", R"({"@type":"Recipe","headline":"A"})", {"A"}},
        {"not a recipe type", R"({"@type":"Recipes","name":"A"})", {""}},
    };
    for (const ShapeCase& c : cases) {
        const auto recipes = ReadJsonLd(c.json, MarkingDecoder());
        // Comparing the whole vector checks number, order and titles at once, so no separate size
        // check is needed.
        EXPECT_EQ(Titles(recipes), c.titles) << c.name;
        // Only the last case holds no recipe, which is its problem.
        if (c.titles != std::vector<std::string>{""}) {
            EXPECT_EQ(Problems(recipes), 0u) << c.name;
        }
    }
}

// Expected values for the text fields of one recipe. Fields a case leaves empty are compared too,
// so a value that strays from ingredients into directions, for instance, is caught.
struct FieldCase {
    const char* name;
    std::string members;  // inside {"@type":"Recipe","name":"T", ... }
    std::vector<std::string> ingredients;
    std::string directions;
    std::vector<std::string> categories;
};

TEST(JsonLdTest, ShapesOfTheFields) {
    const FieldCase cases[] = {
        {"instructions as one string with line ends", R"("recipeInstructions":"One.\nTwo.")", {}, "One.\nTwo.", {}},
        {"instructions as strings", R"("recipeInstructions":["One.","Two."])", {}, "One.\n\nTwo.", {}},
        {"instructions as HowToSteps", R"("recipeInstructions":[{"@type":"HowToStep","text":"One."},{"@type":"HowToStep","text":"Two."}])",
         {}, "One.\n\nTwo.", {}},
        {"one HowToStep, not in an array", R"("recipeInstructions":{"@type":"HowToStep","text":"One."})", {}, "One.", {}},
        {"section mixed with steps", R"("recipeInstructions":["Zero.",{"@type":"HowToSection","name":"S","itemListElement":[{"@type":"HowToStep","text":"One."}]}])",
         {}, "Zero.\n\nS\nOne.", {}},
        {"step with only a name", R"("recipeInstructions":[{"@type":"HowToStep","name":"Bake."}])", {}, "Bake.", {}},
        {"step with a description", R"("recipeInstructions":[{"@type":"HowToDirection","description":"Rest."}])", {}, "Rest.", {}},
        {"instructions in HTML", R"("recipeInstructions":"<ol><li>One &amp; a half.</li><li>Two.</li></ol>")", {},
         "One & a half.\nTwo.", {}},
        {"a '<' that is not a tag", R"("recipeInstructions":"Heat to <100 degrees, x<y and y>z.")", {},
         "Heat to <100 degrees, x<y and y>z.", {}},
        {"ingredient lines in one string", R"("recipeIngredient":"1 egg\n\n2 cups milk")", {"1 egg", "2 cups milk"}, "", {}},
        {"ingredients as objects", R"("recipeIngredient":[{"@type":"PropertyValue","value":"200 g","name":"flour"},{"name":"salt"}])",
         {"200 g flour", "salt"}, "", {}},
        {"superseded ingredients property", R"("ingredients":["1 egg"])", {"1 egg"}, "", {}},
        {"tags and spaces in ingredients", R"("recipeIngredient":["  1 <b>big</b>\n onion  ", "", "&nbsp;"])", {"1 big onion"}, "", {}},
        {"category string with commas", R"("recipeCategory":"Soup, Dinner,, Soup")", {}, "", {"Soup", "Dinner"}},
        {"category array", R"("recipeCategory":["Soup","Dinner, Winter"])", {}, "", {"Soup", "Dinner", "Winter"}},
        {"raw line end and tab inside a string", "\"recipeInstructions\":\"One.\nTwo.\tThree.\"", {}, "One.\nTwo. Three.", {}},
        {"escapes and surrogate pairs", R"("recipeInstructions":"\u00e9\ud83c\udf70 \/ \' \q")", {}, "é🍰 / ' q", {}},
    };
    for (const FieldCase& c : cases) {
        // Each case supplies only the members under test; type and name are fixed here so that the
        // object counts as a recipe and has a title.
        const auto recipes = ReadJsonLd("{\"@type\":\"Recipe\",\"name\":\"T\"," + c.members + "}", MarkingDecoder());
        // A failed ASSERT leaves the whole test, so the cases after it do not run; the streamed
        // name tells which one stopped it.
        ASSERT_EQ(recipes.size(), 1u) << c.name;
        // Missing ingredients or directions are no problem to the reader: the category cases have
        // neither and still expect an empty one. MapRecipe is where absent directions are
        // reported.
        EXPECT_EQ(recipes[0].problem, "") << c.name;
        EXPECT_EQ(recipes[0].ingredients, c.ingredients) << c.name;
        EXPECT_EQ(recipes[0].directions, c.directions) << c.name;
        EXPECT_EQ(recipes[0].categories, c.categories) << c.name;
    }
}

// The extras are the full expected list for the members given, so a case also fails when an
// unexpected label turns up beside the right one.
struct ExtraCase {
    const char* name;
    std::string members;
    Extras extras;
};

TEST(JsonLdTest, ExtrasAndDurations) {
    // In an ISO 8601 duration the T parts days from hours and minutes. P1DT0.5H becomes "1 day 0.5
    // hours", with the singular for exactly 1. An M before the T means months, so P1M must not
    // turn into a minute, and a D after the T is invalid. Whatever cannot be put into words is
    // kept as it was written, PT5X and "about an hour" alike, so no text is lost.
    const ExtraCase cases[] = {
        {"yield as a number", R"("recipeYield":6)", {{"Yield", "6"}}},
        {"yield as text", R"("recipeYield":"4 servings")", {{"Yield", "4 servings"}}},
        {"yield repeated in an array", R"("recipeYield":["4","4","4 servings"])", {{"Yield", "4, 4 servings"}}},
        {"author as text", R"("author":"Ada")", {{"Author", "Ada"}}},
        {"minutes", R"("prepTime":"PT20M")", {{"Preparation Time", "20 minutes"}}},
        {"one hour", R"("cookTime":"PT1H")", {{"Cooking Time", "1 hour"}}},
        {"days and fractions", R"("totalTime":"P1DT0.5H")", {{"Total Time", "1 day 0.5 hours"}}},
        {"not a duration", R"("totalTime":"about an hour")", {{"Total Time", "about an hour"}}},
        {"broken duration", R"("totalTime":"PT5X")", {{"Total Time", "PT5X"}}},
        {"months are not minutes", R"("totalTime":"P1M")", {{"Total Time", "P1M"}}},
        {"days are not in the time part", R"("totalTime":"PT1D")", {{"Total Time", "PT1D"}}},
        {"calories", R"("nutrition":{"@type":"NutritionInformation","calories":"240 kcal"})", {{"Calories", "240 kcal"}}},
        {"page as source", R"("mainEntityOfPage":{"@id":"https://example.org/a"})", {{"Source", "https://example.org/a"}}},
        {"keywords array", R"("keywords":["quick","easy"])", {{"Keywords", "quick, easy"}}},
    };
    for (const ExtraCase& c : cases) {
        const auto recipes = ReadJsonLd("{\"@type\":\"Recipe\",\"name\":\"T\"," + c.members + "}", MarkingDecoder());
        ASSERT_EQ(recipes.size(), 1u) << c.name;
        EXPECT_EQ(recipes[0].extras, c.extras) << c.name;
    }
}

// Expected outcome for damaged input. titles and problems run in parallel, one entry per result,
// and both must have as many entries as the reader returns.
struct BrokenCase {
    const char* name;
    std::string input;
    std::vector<std::string> titles;
    std::vector<bool> problems;
};

TEST(JsonLdTest, BrokenInputIsAccountedFor) {
    // What was read before the break decides the outcome. A cut after the name keeps the title A;
    // a cut before the type leaves an untitled entry, although a name was read, because nothing
    // says it is a recipe. With the comma missing after the type, the break comes before the name
    // and the title stays empty. A broken block of another type raises no problem when the page
    // also has a sound recipe, and a missing closing script tag does no harm to complete JSON.
    const BrokenCase cases[] = {
        {"not JSON at all", "{\"@type\": nonsense", {""}, {true}},
        {"cut inside a recipe", R"({"@type":"Recipe","name":"A","recipeIngredient":["1 egg")", {"A"}, {true}},
        {"cut before its type", R"([{"name":"A")", {""}, {true}},
        {"recipe without a name", R"({"@type":"Recipe","recipeIngredient":["1 egg"]})", {""}, {true}},
        {"valid JSON, no recipe", R"({"@type":"WebSite","name":"x"})", {""}, {true}},
        {"page without JSON-LD", "<!DOCTYPE html><html><body>Hi</body></html>", {""}, {true}},
        {"page with a broken block that is no recipe, and a recipe",
         "<html><script type=\"application/ld+json\">{\"@type\":\"Organization\",</script>"
         "<script type=\"application/ld+json\">{\"@type\":\"Recipe\",\"name\":\"A\"}</script></html>",
         {"A"}, {false}},
        {"page whose recipe block is broken",
         "<html><script type=\"application/ld+json\">{\"@type\":\"Recipe\" \"name\":\"A\"}</script></html>", {""}, {true}},
        {"script never closed", "<html><script type=\"application/ld+json\">{\"@type\":\"Recipe\",\"name\":\"A\"}", {"A"}, {false}},
    };
    for (const BrokenCase& c : cases) {
        const auto recipes = ReadJsonLd(c.input, MarkingDecoder());
        EXPECT_EQ(Titles(recipes), c.titles) << c.name;
        std::vector<bool> problems;
        // Reduced to a yes or no per result, because this table is about which results carry a
        // problem; the wording is checked in other tests.
        for (const auto& r : recipes) problems.push_back(!r.problem.empty());
        EXPECT_EQ(problems, c.problems) << c.name;
        // Even an untitled result must keep some of the source text, so that input which could not
        // be read is still there to show.
        for (const auto& r : recipes) EXPECT_FALSE(r.verbatim.empty()) << c.name;
    }
}

// Sets the limit on the parts of a single value against an array that is longer but made of small
// values.
TEST(JsonLdTest, ValueOfTooManyPartsIsRefused) {
    // The name stands before the long array on purpose: it has been read by the time the limit
    // strikes, which is why the title is still expected below.
    std::string huge = "{\"@type\":\"Recipe\",\"name\":\"Huge\",\"x\":[";
    // The loop writes kMaxJsonNodes numbers and the closing text adds one more, so the numbers
    // alone exceed the limit, however the object and the array around them are counted.
    for (std::size_t k = 0; k < exchange::kMaxJsonNodes; ++k) huge += "1,";
    const auto recipes = ReadJsonLd(huge + "1]}", MarkingDecoder());
    ASSERT_EQ(recipes.size(), 1u);
    EXPECT_EQ(recipes[0].title, "Huge");
    // Going over the limit gives the same message as text that is cut or malformed; callers cannot
    // tell the two apart by it.
    EXPECT_EQ(recipes[0].problem, "the recipe's JSON is cut short or broken");
    // A top-level array is read an element at a time, so its length does not count.
    std::string many = "[";
    // Each element holds seven values: the object, two strings, the inner array and its three
    // numbers. That makes 2.1 million over the whole array, while no single element comes near
    // such a size.
    for (int k = 0; k < 300000; ++k) many += "{\"@type\":\"Recipe\",\"name\":\"R\",\"a\":[1,2,3]},";
    // The empty object takes up the comma left by the loop. It has no type and must add no result,
    // so the count stays at exactly 300000.
    const auto all = ReadJsonLd(many + "{}]", MarkingDecoder());
    EXPECT_EQ(all.size(), 300000u);
    EXPECT_EQ(Problems(all), 0u);
}

TEST(JsonLdTest, PageShapes) {
    // The byte e9 is é in Windows-1252, so the stated charset has to be applied before the JSON is
    // read. The koi8-r page holds c3 a9, which is é in UTF-8 and would be two other characters in
    // the charset it names; the expected title shows that the bytes win there.
    const ShapeCase cases[] = {
        {"block in CDATA", "<html><script type=\"application/ld+json\">//<![CDATA[\n{\"@type\":\"Recipe\",\"name\":\"A\"}\n//]]></script>", {"A"}},
        {"bare CDATA", "<html><script type=\"application/ld+json\"><![CDATA[{\"@type\":\"Recipe\",\"name\":\"A\"}]]></script>", {"A"}},
        {"tag names in capitals", "<HTML><SCRIPT TYPE=\"application/ld+json\">{\"@type\":\"Recipe\",\"name\":\"A\"}</SCRIPT>", {"A"}},
        {"several recipe blocks", "<html><script type=\"application/ld+json\">{\"@type\":\"Recipe\",\"name\":\"A\"}</script>"
                                  "<script type=application/ld+json>{\"@type\":\"Recipe\",\"name\":\"B\"}</script>", {"A", "B"}},
        {"Windows-1252 page", "<html><meta charset=windows-1252><script type=\"application/ld+json\">{\"@type\":\"Recipe\",\"name\":\"Caf\xe9\"}</script>", {"Café"}},
        {"unknown charset, UTF-8 bytes", "<html><meta charset=\"koi8-r\"><script type=\"application/ld+json\">{\"@type\":\"Recipe\",\"name\":\"Caf\xc3\xa9\"}</script>", {"Café"}},
    };
    for (const ShapeCase& c : cases) EXPECT_EQ(Titles(ReadJsonLd(c.json, MarkingDecoder())), c.titles) << c.name;
}

TEST(JsonLdTest, TextNotInUtf8GoesThroughTheDecoder) {
    CountingDecoder decoder;
    // The byte e8 opens a three-byte sequence in UTF-8, and the m after it cannot continue one, so
    // the text is not valid UTF-8 and JSON has no place to state a charset. In the literal, m also
    // ends the hexadecimal escape; a letter from a to f there would be taken into it.
    const auto recipes = ReadJsonLd("{\"@type\":\"Recipe\",\"name\":\"Cr\xe8me\"}", decoder.Get());
    ASSERT_EQ(recipes.size(), 1u);
    EXPECT_EQ(recipes[0].title, "Crème");
    // Exactly one call: the text is decoded as a whole, not string by string.
    EXPECT_EQ(decoder.calls, 1);

    // A fresh counter, so that the call counted above cannot hide or imitate one here. The input
    // opens with the UTF-8 byte-order mark, which must neither reach the decoder nor upset the
    // parser.
    CountingDecoder unused;
    const auto utf8 = ReadJsonLd("\xEF\xBB\xBF{\"@type\":\"Recipe\",\"name\":\"Cr\xc3\xa8me\"}", unused.Get());
    ASSERT_EQ(utf8.size(), 1u);
    EXPECT_EQ(utf8[0].title, "Crème");
    EXPECT_EQ(unused.calls, 0);
}

TEST(JsonLdTest, LooksLike) {
    // Both forms have to be recognised, bare JSON and saved pages, including the page that is not
    // in UTF-8.
    for (const char* name : {"jsonld_top_object.json", "jsonld_array.json", "jsonld_sections.json",
                             "jsonld_graph_page.html", "jsonld_latin1_list.html"})
        EXPECT_TRUE(exchange::LooksLikeJsonLd(Fixture(name))) << name;
    // Being JSON with a name is not enough to be claimed as JSON-LD; the lines after it expect the
    // same refusal for two other recipe formats and for empty input.
    EXPECT_FALSE(exchange::LooksLikeJsonLd(R"({"name":"just JSON"})"));
    EXPECT_FALSE(exchange::LooksLikeJsonLd(Fixture("mx2_three_recipes.mx2")));
    EXPECT_FALSE(exchange::LooksLikeJsonLd(Fixture("mxp_three_recipes.mxp")));
    EXPECT_FALSE(exchange::LooksLikeJsonLd(""));
}

// Script tags as saved pages write them: the type as a browser reads it, however it is spelt, and
// the wrappers old pages hide script text in.
TEST(JsonLdTest, ScriptTagsAndWrappersOfRealPages) {
    const std::string recipe = "{\"@type\":\"Recipe\",\"name\":\"A\"}";
    // Builds a page around one script element. The opening tag comes from the case, since its
    // spelling is what varies, while the closing tag is the same throughout.
    auto page = [&](const std::string& tag, const std::string& body) {
        return "<!DOCTYPE html><html><head>" + tag + body + "</script></head></html>";
    };
    // The slash is 2F or 47 and the plus 2B or 43, so each spelling of the references gives the
    // same type. In ld&#x2Bjson the j is no hexadecimal digit and ends the reference without a
    // semicolon. Of two type attributes the first counts, as in HTML parsing, so their order flips
    // the result. A data-type attribute is not the type, and a tag inside a JavaScript string is
    // script text, not markup.
    const ShapeCase cases[] = {
        {"hexadecimal references", page("<script type=\"application&#x2F;ld&#x2B;json\">", recipe), {"A"}},
        {"decimal references", page("<script type=\"application&#47;ld&#43;json\">", recipe), {"A"}},
        {"named references", page("<script type=\"application&sol;ld&plus;json\">", recipe), {"A"}},
        {"a reference without its semicolon", page("<script type=\"application/ld&#x2Bjson\">", recipe), {"A"}},
        {"references in capitals", page("<script type=\"application&#X2f;ld&#X2B;json\">", recipe), {"A"}},
        {"type in capitals", page("<script type=\"Application/LD+JSON\">", recipe), {"A"}},
        {"single quotes", page("<script type='application/ld+json'>", recipe), {"A"}},
        {"unquoted, more attributes after it", page("<script type=application/ld+json class=yoast-schema-graph>", recipe), {"A"}},
        {"spaces around the equals sign", page("<script type = \"application/ld+json\" >", recipe), {"A"}},
        {"id and data- attributes", page("<script id=\"recipe-schema\" data-rh=\"true\" data-x='1' type=\"application/ld+json\">", recipe), {"A"}},
        {"a '>' inside an attribute", page("<script data-note=\"a > b\" type=\"application/ld+json\">", recipe), {"A"}},
        {"a parameter after the type", page("<script type=\"application/ld+json; charset=utf-8\">", recipe), {"A"}},
        {"a line break inside the tag", page("<script\r\n  type=\"application/ld+json\"\r\n>", recipe), {"A"}},
        {"// CDATA with spaces", page("<script type=\"application/ld+json\">", "\r\n// <![CDATA[\r\n" + recipe + "\r\n// ]]>\r\n"), {"A"}},
        {"/* CDATA */", page("<script type=\"application/ld+json\">", "/* <![CDATA[ */" + recipe + "/* ]]> */"), {"A"}},
        {"comment", page("<script type=\"application/ld+json\">", "<!--\n" + recipe + "\n-->"), {"A"}},
        {"comment and CDATA together", page("<script type=\"application/ld+json\">", "<!--//--><![CDATA[//><!--\n" + recipe + "\n//--><!]]>"), {"A"}},
        {"byte-order mark and CR LF", "\xEF\xBB\xBF<!DOCTYPE html>\r\n<html>\r\n<script type=\"application/ld+json\">\r\n" + recipe + "\r\n</script>\r\n</html>\r\n", {"A"}},
        {"the ld+json type named by another attribute only", page("<script type=\"text/javascript\" data-type=\"application/ld+json\">", "var a = {\"@type\":\"Recipe\"};"), {""}},
        {"two types, the first JSON-LD", page("<script type=\"application/ld+json\" type=\"text/plain\">", recipe), {"A"}},
        {"two types, the second JSON-LD", page("<script type=\"text/plain\" type=\"application/ld+json\">", recipe), {""}},
        {"another script type", page("<script type=\"application/json\">", recipe), {""}},
        {"a tag written by JavaScript", page("<script>", "document.write('<script type=\"application/ld+json\">" + recipe + "');"), {""}},
        {"a recipe block after other scripts", "<html><script src=a.js></script><script>var x = 1 < 2;</script>"
             "<script type=\"application/ld+json\">" + recipe + "</script></html>", {"A"}},
    };
    for (const ShapeCase& c : cases) {
        const auto recipes = ReadJsonLd(c.json, MarkingDecoder());
        EXPECT_EQ(Titles(recipes), c.titles) << c.name;
        if (c.titles != std::vector<std::string>{""}) {
            EXPECT_EQ(Problems(recipes), 0u) << c.name;
        } else {
            // The wording matters: it says that no recipe was found, not that JSON was broken, so
            // the script was passed over and not parsed as JSON-LD and failed.
            EXPECT_EQ(recipes[0].problem, "no schema.org Recipe found") << c.name;
        }
    }
}

// What real recipe sites put in their blocks.
TEST(JsonLdTest, RecipesAsRealSitesWriteThem) {
    // Yoast: one @graph, the recipe naming its author and page by @id.
    const std::string yoast = R"({"@context":"https://schema.org","@graph":[
        {"@type":"Article","@id":"https://ex.org/stew/#article","author":{"@id":"https://ex.org/#/schema/person/1"},
         "mainEntityOfPage":{"@id":"https://ex.org/stew/"}},
        {"@type":"Person","@id":"https://ex.org/#/schema/person/1","name":"Rosa Lind"},
        {"@type":["Recipe","NewsArticle"],"@id":"https://ex.org/stew/#recipe","name":"Beef &amp; Ale Stew",
         "author":{"@id":"https://ex.org/#/schema/person/1"},"isPartOf":{"@id":"https://ex.org/stew/#article"},
         "recipeYield":["4","4 people"],"recipeCategory":"Main","recipeIngredient":["500 g beef","1 bottle ale"],
         "recipeInstructions":[{"@type":"HowToSection","name":"Stew","itemListElement":[
           {"@type":"HowToStep","text":"Brown the beef.","url":"https://ex.org/stew/#step1"},
           {"@type":"HowToSection","name":"Sauce","itemListElement":[{"@type":"HowToStep","text":"Add the ale &amp; simmer."}]}]}],
         "nutrition":{"@type":"NutritionInformation","calories":"520 kcal","fatContent":"20 g"},
         "mainEntityOfPage":"https://ex.org/stew/#article"}]})";
    const auto stew = ReadJsonLd(yoast, MarkingDecoder());
    // The graph has three nodes, and the Article and the Person must not become results; they
    // serve at most to look up what the recipe refers to.
    ASSERT_EQ(stew.size(), 1u);
    EXPECT_EQ(stew[0].problem, "");
    EXPECT_EQ(stew[0].title, "Beef & Ale Stew");
    EXPECT_THAT(stew[0].ingredients, ElementsAre("500 g beef", "1 bottle ale"));
    // A section inside a section is flattened: Sauce gets its own heading line after an empty
    // line, just like a top-level section, and nothing marks the depth.
    EXPECT_EQ(stew[0].directions, "Stew\nBrown the beef.\n\nSauce\nAdd the ale & simmer.");
    EXPECT_THAT(stew[0].categories, ElementsAre("Main"));
    // The author is given by @id alone, so Rosa Lind can come only from the Person node with that
    // @id. The source is the recipe's own page reference as written, not followed on to the
    // Article it points at. Of the nutrition values the calories appear and the fat content does
    // not.
    EXPECT_EQ(stew[0].extras, (Extras{{"Author", "Rosa Lind"},
                                      {"Yield", "4, 4 people"},
                                      {"Calories", "520 kcal"},
                                      {"Source", "https://ex.org/stew/#article"}}));

    // A name given as a number is taken as text. Named and decimal references may mix within one
    // title: &#251; is û and &#8211; the en dash.
    const ShapeCase titles[] = {
        {"a numeric name", R"({"@type":"Recipe","name":1905})", {"1905"}},
        {"references in the name", R"({"@type":"Recipe","name":"Cr&egrave;me br&#251;l&eacute;e &#8211; classic"})", {"Crème brûlée – classic"}},
        {"several recipes in one graph", R"({"@graph":[{"@type":"Recipe","name":"A"},{"@type":"WebPage"},{"@type":"Recipe","name":"B"}]})", {"A", "B"}},
        {"an array of recipes with CR LF", "[\r\n{\"@type\":\"Recipe\",\"name\":\"A\"},\r\n{\"@type\":\"Recipe\",\"name\":\"B\"}\r\n]\r\n", {"A", "B"}},
        {"an array with a byte-order mark", "\xEF\xBB\xBF[{\"@type\":\"Recipe\",\"name\":\"A\"}]", {"A"}},
    };
    for (const ShapeCase& c : titles) EXPECT_EQ(Titles(ReadJsonLd(c.json, MarkingDecoder())), c.titles) << c.name;

    // In the raw literal \r\n reaches the parser as JSON escapes. The pair has to count as one
    // line end, leaving neither a stray carriage return on "2 eggs" nor an empty ingredient
    // between the two.
    const auto oneString = ReadJsonLd(R"({"@type":"Recipe","name":"T","recipeIngredient":"2 eggs\r\n1 cup milk"})", MarkingDecoder());
    ASSERT_EQ(oneString.size(), 1u);
    EXPECT_THAT(oneString[0].ingredients, ElementsAre("2 eggs", "1 cup milk"));
}

} // namespace
