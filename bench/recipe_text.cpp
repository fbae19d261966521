// SPDX-License-Identifier: MIT
#include "bench/recipe_text.h"

#include <set>

namespace {

// Word lists are written in UTF-8 for legibility and turned into Windows-1252 on use.
const char* const kStyles[] = {
    "Grandma's", "Classic", "Quick",  "Easy",   "Rustic",  "Spicy",  "Creamy",        "Crispy",    "Slow-Cooked",
    "Homemade",  "Country", "Summer", "Winter", "Holiday", "Sunday", "Old-Fashioned", "Provençal", "Crème de la Crème"};
// MakeTitle accepts 20 to 60 bytes, so entry lengths matter here. The longest pick from every
// list, "Crème de la Crème Café au Lait Casserole from the Farmhouse Kitchen No. 40", comes to 74
// and is thrown away.
const char* const kMains[] = {
    "Chicken",  "Beef",   "Pork", "Lamb",   "Salmon",    "Shrimp",   "Tofu",    "Lentil",       "Mushroom", "Potato",
    "Pumpkin",  "Apple",  "Pear", "Cherry", "Chocolate", "Vanilla",  "Lemon",   "Tomato",       "Spinach",  "Eggplant",
    "Zucchini", "Turkey", "Duck", "Cod",    "Chickpea",  "Jalapeño", "Gruyère", "Café au Lait", "Rösti"};
const char* const kDishes[] = {"Soup",     "Stew",  "Pie",     "Casserole", "Salad",     "Curry",   "Roast",
                               "Tart",     "Cake",  "Bread",   "Muffins",   "Cookies",   "Risotto", "Gratin",
                               "Soufflé",  "Purée", "Brûlée",  "Pâté",      "Gâteau",    "Chowder", "Skillet",
                               "Stir-Fry", "Pasta", "Burgers", "Tacos",     "Dumplings", "Crêpes",  "Fricassée"};
// Each entry brings its own joining word, so it can follow a dish after a plain space. MakeTitle
// also draws from this list to lengthen a title that came out too short.
const char* const kWiths[] = {
    "with Fresh Herbs",   "with Garlic Butter", "with Wild Rice",       "and Roasted Vegetables",
    "à la Normande",      "with Crème Fraîche", "in Red Wine Sauce",    "with Lemon Glaze",
    "and Sweet Corn",     "au Gratin",          "with Toasted Almonds", "from the Farmhouse Kitchen",
    "with Jalapeño Salsa"};

// Quantities and units are plain ASCII, and IngredientLine adds them without ToCp1252. An accented
// entry would need that conversion there.
const char* const kQuantities[] = {"1", "2", "3", "4", "1/2", "1/4", "3/4", "1 1/2", "2 1/2", "6", "8", "12"};
const char* const kUnits[] = {"cup",      "cups",   "tbsp", "tsp",       "oz",    "lb",    "g",     "ml",
                              "pinch of", "cloves", "cans", "slices of", "large", "small", "medium"};
const char* const kIngredients[] = {"all-purpose flour",
                                    "granulated sugar",
                                    "brown sugar",
                                    "butter, softened",
                                    "eggs",
                                    "milk",
                                    "heavy cream",
                                    "salt",
                                    "black pepper",
                                    "olive oil",
                                    "garlic, minced",
                                    "onion, chopped",
                                    "carrots, diced",
                                    "celery, sliced",
                                    "chicken broth",
                                    "beef stock",
                                    "tomatoes, peeled",
                                    "basil leaves",
                                    "dried oregano",
                                    "thyme",
                                    "bay leaves",
                                    "paprika",
                                    "ground cumin",
                                    "cinnamon",
                                    "nutmeg",
                                    "baking powder",
                                    "baking soda",
                                    "vanilla extract",
                                    "lemon juice",
                                    "orange zest",
                                    "parsley, chopped",
                                    "parmesan, grated",
                                    "cheddar, shredded",
                                    "gruyère, grated",
                                    "crème fraîche",
                                    "jalapeño, seeded",
                                    "purée de tomates",
                                    "pâte brisée",
                                    "rice",
                                    "potatoes, cubed",
                                    "mushrooms, sliced",
                                    "spinach",
                                    "honey",
                                    "soy sauce",
                                    "white wine",
                                    "red wine vinegar",
                                    "dijon mustard",
                                    "walnuts, chopped",
                                    "raisins",
                                    "cocoa powder",
                                    "semi-sweet chocolate",
                                    "yeast",
                                    "water",
                                    "cornstarch",
                                    "sour cream",
                                    "green beans",
                                    "bell pepper, diced",
                                    "scallions",
                                    "ginger, grated",
                                    "coconut milk",
                                    "café noir"};

// A verb may be followed by "the" and an ingredient or directly by a phrase, so entries carry no
// closing punctuation.
const char* const kVerbs[] = {"Preheat the oven to 350°F",
                              "Sauté",
                              "Stir in",
                              "Whisk together",
                              "Fold in",
                              "Season",
                              "Bring to a boil",
                              "Simmer",
                              "Bake",
                              "Purée",
                              "Flambé",
                              "Chill",
                              "Knead",
                              "Roll out",
                              "Brown",
                              "Drain",
                              "Toss",
                              "Spread",
                              "Garnish",
                              "Serve"};
// The period is left out because DirectionLine adds it after the phrase.
const char* const kPhrases[] = {"until golden, about 5 minutes",
                                "over medium heat, stirring often",
                                "and set aside",
                                "in a large bowl until smooth",
                                "with a wooden spoon",
                                "until the sauce thickens",
                                "for 25 to 30 minutes, or until a toothpick comes out clean",
                                "gently, so the crème stays light",
                                "with salt and freshly ground pepper",
                                "in a buttered 9 x 13 inch dish",
                                "until tender when pierced with a fork",
                                "and let rest for 10 minutes before slicing",
                                "on a lightly floured surface",
                                "covered, for about an hour",
                                "until the edges are crisp",
                                "while still warm, with a dollop of crème fraîche",
                                "in batches so the pan is not crowded"};

// Thirty words with the twenty owners below give 600 plain names; MakeCategoryNames needs numbers
// to go beyond them.
const char* const kCategoryWords[] = {
    "Soups",      "Stews",       "Salads",      "Breads", "Cakes",   "Cookies",   "Pies",  "Desserts",
    "Appetizers", "Main Dishes", "Side Dishes", "Pasta",  "Seafood", "Poultry",   "Beef",  "Pork",
    "Vegetarian", "Breakfast",   "Brunch",      "Sauces", "Drinks",  "Preserves", "Candy", "Grill",
    "Casseroles", "Pâtisserie",  "Entrées",     "Crêpes", "Holiday", "Picnic"};
const char* const kCategoryOwners[] = {"Mom's",   "Aunt Rosa's", "Church",  "Club",    "Family", "Garden",  "Weekday",
                                       "Party",   "French",      "Italian", "Mexican", "Café",   "Country", "Quick",
                                       "Low-Fat", "Festive",     "Old",     "New",     "Best",   "Favorite"};

// The break goes in front of a new line rather than after it, so a text never gains a trailing CR
// LF from here and the first line has none before it.
void AppendLine(std::string& text, const std::string& line) {
    if (!text.empty()) text += "\r\n";
    text += line;
}

// Appends lines until the text reaches a length drawn from [lo, hi], then cuts it to hi at most,
// preferring a line end.
std::string FillText(BenchRandom& random, std::size_t lo, std::size_t hi, std::string (*line)(BenchRandom&)) {
    // The target is only where appending stops. The last line usually overshoots it, which is fine
    // up to hi.
    const std::size_t target = random.Between(lo, hi);
    std::string text;
    while (text.size() < target) AppendLine(text, line(random));
    // Example with lo 200 and hi 800: the target is 790, the text has 780 bytes, and a 30-byte
    // line with its break makes 812. The cut falls back to the break at 780, below the target but
    // still within the range.
    if (text.size() > hi) {
        // The search accepts a break that starts at hi or earlier, so the text before it has at
        // most hi bytes. Cutting at its CR removes the whole break.
        std::size_t cut = text.rfind("\r\n", hi);
        // With no break at lo or later, the text is cut at hi in the middle of a line. That can't
        // split a CR LF pair, since a pair around hi would have been found.
        text.resize(cut != std::string::npos && cut >= lo ? cut : hi);
    }
    return text;
}

// The three parts are drawn independently, so "1/2 large salt" is possible. Only the ingredient
// can hold accented letters and needs converting.
std::string IngredientLine(BenchRandom& random) {
    std::string line = random.Pick(kQuantities);
    line += ' ';
    line += random.Pick(kUnits);
    line += ' ';
    line += ToCp1252(random.Pick(kIngredients));
    return line;
}

// Builds verb, "the", ingredient, phrase and period, such as "Whisk together the milk until the
// sauce thickens." The parts are converted one by one, so the lengths FillText counts are
// Windows-1252 bytes.
std::string DirectionLine(BenchRandom& random) {
    std::string line = ToCp1252(random.Pick(kVerbs));
    line += " the ";
    line += ToCp1252(random.Pick(kIngredients));
    line += ' ';
    line += ToCp1252(random.Pick(kPhrases));
    line += '.';
    // The optional second sentence names no ingredient and stays on the same line, so FillText's
    // preferred cut at a line break drops or keeps both sentences together.
    if (random.Percent(30)) {
        line += ' ';
        line += ToCp1252(random.Pick(kVerbs));
        line += ' ';
        line += ToCp1252(random.Pick(kPhrases));
        line += '.';
    }
    return line;
}

// Puts single spaces between words. An empty list gives an empty text, and empty words at the
// front add no space.
std::string Joined(const std::vector<std::string>& words) {
    std::string text;
    for (const std::string& w : words) {
        if (!text.empty()) text.push_back(' ');
        text.append(w);
    }
    return text;
}

// Draws whole titles until one fits the length limits, instead of trimming one, so a title never
// ends in a broken word.
std::string MakeTitle(BenchRandom& random) {
    // There is no limit on the attempts: the word lists and the length constants must leave some
    // combination that fits.
    for (;;) {
        std::vector<std::string> words;
        if (random.Percent(60)) words.push_back(ToCp1252(random.Pick(kStyles)));
        words.push_back(ToCp1252(random.Pick(kMains)));
        words.push_back(ToCp1252(random.Pick(kDishes)));
        if (random.Percent(50)) words.push_back(ToCp1252(random.Pick(kWiths)));
        if (random.Percent(20)) words.push_back("No. " + std::to_string(random.Between(2, 40)));
        std::string title = Joined(words);
        // One extension is tried before giving up. "Cod Pie" has 7 bytes: "and Sweet Corn" makes
        // it 22 and it passes, while "au Gratin" makes it 17 and a new title is drawn.
        if (title.size() < kTitleMinLen) title = Joined({title, ToCp1252(random.Pick(kWiths))});
        // Both limits are inclusive and are checked after the extension, which could also push a
        // title past the maximum.
        if (title.size() >= kTitleMinLen && title.size() <= kTitleMaxLen) return title;
    }
}

}  // namespace

// Expects a zero-terminated string. Each accented letter shrinks from two bytes to one, so the
// size of the result equals the number of characters for the Latin-1 texts used here.
std::string ToCp1252(const char* utf8) {
    std::string out;
    // Bytes are read as unsigned char because a signed char would hold 0xC3 as a negative number
    // and never equal the constants below.
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(utf8); *p; ++p) {
        // Two-byte sequences C2/C3 xx cover U+0080..U+00FF, which Windows-1252 holds at the same value.
        if ((*p == 0xC2 || *p == 0xC3) && p[1]) {
            // The low two bits of the lead byte become the top bits of the result. For "é", C3 A9
            // gives 0xC0 | 0x29 = 0xE9; for the degree sign, C2 B0 gives 0x80 | 0x30 = 0xB0.
            out += static_cast<char>(((*p & 0x03) << 6) | (p[1] & 0x3F));
            // Skips the second byte, which is already used. The test of p[1] above keeps this step
            // from passing the terminator.
            ++p;
        } else {
            // ASCII is copied as it is. Bytes of longer UTF-8 sequences would also pass through
            // unconverted, so the word lists must stay within Latin-1.
            out += static_cast<char>(*p);
        }
    }
    return out;
}

// All three texts draw from the same generator, so their order is part of what a seed produces:
// swapping two of these calls changes the recipe.
GeneratedRecipe MakeRecipe(BenchRandom& random) {
    GeneratedRecipe recipe;
    recipe.Title = MakeTitle(random);
    recipe.Ingredients = FillText(random, kIngredientsMinLen, kIngredientsMaxLen, IngredientLine);
    recipe.Directions = FillText(random, kDirectionsMinLen, kDirectionsMaxLen, DirectionLine);
    return recipe;
}

// Names are returned in the order drawn. With the numbers 2 to 99, each of the 600 pairs has 99
// forms, so count must not exceed 59,400 or the loop could not end.
std::vector<std::string> MakeCategoryNames(std::size_t count, BenchRandom& random) {
    std::set<std::string> seen;
    std::vector<std::string> names;
    while (names.size() < count) {
        std::string name = ToCp1252(random.Pick(kCategoryOwners));
        name += ' ';
        name += ToCp1252(random.Pick(kCategoryWords));
        // A repeated pair gets a number, as in "Mom's Soups 17". The plain form is kept for the
        // first time the pair is drawn.
        if (seen.count(name)) name = Joined({name, std::to_string(random.Between(2, 99))});
        // The numbered name may be taken too. Then the insert fails, nothing is added, and the
        // loop draws a new pair.
        if (seen.insert(name).second) names.push_back(name);
    }
    return names;
}
