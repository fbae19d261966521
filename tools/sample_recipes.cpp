// SPDX-License-Identifier: MIT
#include "tools/sample_recipes.h"

// Every line of the ingredients ends with a line break, as a typed list does; the directions are one
// paragraph, which is how the printout lays them out. A no-break space keeps each temperature on one line.
const std::vector<SampleCategory>& SampleCollection() {
    // Built once, on the first call. Each category is a name and its recipes, and each recipe is
    // three strings: name, ingredients, directions. Neighbouring literals are joined with nothing
    // between them, so a piece of the directions needs its own space at the break and an
    // ingredient its own \n; "Jalapeño Cornbread" becomes one string of eight lines this way. The
    // comma after the last ingredient is what separates the two texts: without it the directions
    // would run on into the ingredients. Categories, and the recipes within each, stand in
    // alphabetical order.
    static const std::vector<SampleCategory> collection = {
        {"Breads",
         {
             {"Focaccia with Rosemary",
              "500 g strong white flour\n"
              "7 g dried yeast\n"
              "1 tsp salt\n"
              "350 ml warm water\n"
              "5 tbsp olive oil\n"
              "2 sprigs rosemary\n"
              "coarse sea salt\n",
              "Mix the flour, yeast and salt, add the water and 2 tbsp of the oil and knead for ten "
              "minutes until smooth. Leave covered for an hour. Press the dough into an oiled tin, dimple "
              "it with your fingertips, pour over the rest of the oil and scatter with rosemary and sea "
              "salt. Rise for 30 minutes more, then bake at 220\u00A0°C for about 20 minutes."},
             {"Jalapeño Cornbread",
              "150 g cornmeal\n"
              "125 g plain flour\n"
              "2 tsp baking powder\n"
              "½ tsp salt\n"
              "2 eggs\n"
              "250 ml buttermilk\n"
              "60 g melted butter\n"
              "2 jalapeños, finely chopped\n",
              "Heat the oven to 200\u00A0°C and butter a square tin. Whisk the dry ingredients in one bowl "
              "and the eggs, buttermilk and butter in another, then stir the two together with the "
              "jalapeños until just combined. Pour into the tin and bake for 20 to 25 minutes, until "
              "golden and firm in the middle."},
             {"Soda Bread",
              "450 g wholemeal flour\n"
              "1 tsp bicarbonate of soda\n"
              "1 tsp salt\n"
              "400 ml buttermilk\n",
              "Heat the oven to 200\u00A0°C. Mix the flour, soda and salt, pour in the buttermilk and bring "
              "it together into a soft, rough dough without kneading. Shape a round loaf, cut a deep "
              "cross on top and bake for 35 minutes. It is done when the base sounds hollow."},
         }},
        {"Desserts",
         {
             {"Apple Crumble",
              "4 cooking apples\n"
              "2 tbsp brown sugar\n"
              "½ tsp cinnamon\n"
              "150 g plain flour\n"
              "100 g cold butter\n"
              "75 g caster sugar\n",
              "Peel, core and slice the apples, toss them with the brown sugar and cinnamon and spread "
              "them in a dish. Rub the butter into the flour until it looks like breadcrumbs, stir in "
              "the caster sugar and scatter it over the fruit. Bake at 180\u00A0°C for 40 minutes."},
             {"Chocolate Mousse",
              "150 g dark chocolate\n"
              "4 eggs, separated\n"
              "1 tbsp sugar\n"
              "a pinch of salt\n",
              "Melt the chocolate over simmering water and let it cool a little. Stir in the yolks one "
              "at a time. Whisk the whites with the salt until soft peaks form, add the sugar and whisk "
              "until glossy. Fold the whites into the chocolate in three parts, spoon into glasses and "
              "chill for at least four hours."},
             {"Crème Brûlée",
              "500 ml double cream\n"
              "1 vanilla pod\n"
              "5 egg yolks\n"
              "60 g caster sugar\n"
              "4 tsp demerara sugar\n",
              "Warm the cream with the split vanilla pod. Beat the yolks with the caster sugar, pour on "
              "the hot cream and strain. Fill four ramekins, stand them in a tray of hot water and bake "
              "at 150\u00A0°C for 35 minutes, until just set. Chill, then sprinkle with demerara sugar and "
              "caramelise under a hot grill or with a torch."},
             {"Crêpes with Lemon",
              "125 g plain flour\n"
              "2 eggs\n"
              "300 ml milk\n"
              "1 tbsp melted butter\n"
              "1 lemon\n"
              "caster sugar\n",
              "Whisk the flour, eggs and milk into a smooth batter and stir in the butter. Rest it for "
              "half an hour. Pour a thin layer into a hot, lightly buttered pan, cook for a minute, turn "
              "and cook a few seconds more. Serve each crêpe with a squeeze of lemon and a little sugar."},
             {"Lemon Posset",
              "600 ml double cream\n"
              "150 g caster sugar\n"
              "2 lemons, zest and juice\n",
              "Bring the cream and sugar to the boil and let it bubble for three minutes. Take it off "
              "the heat, stir in the lemon zest and juice and leave it for five minutes. Pour into small "
              "glasses and chill for at least three hours, until set."},
         }},
        {"Main Dishes",
         {
             {"Baked Salmon with Dill",
              "4 salmon fillets\n"
              "1 lemon, sliced\n"
              "1 small bunch dill\n"
              "2 tbsp olive oil\n"
              "salt and pepper\n",
              "Heat the oven to 200\u00A0°C. Lay the fillets on a lined tray, season them, drizzle with oil "
              "and cover with lemon slices and dill. Bake for 12 to 15 minutes, until the fish flakes "
              "easily. Serve with new potatoes."},
             {"Chicken Paprikash",
              "1 kg chicken thighs\n"
              "2 onions, chopped\n"
              "2 tbsp sweet paprika\n"
              "1 red pepper, sliced\n"
              "300 ml chicken stock\n"
              "150 ml soured cream\n",
              "Brown the chicken in a heavy pan and set it aside. Soften the onions in the fat, stir in "
              "the paprika off the heat, then add the pepper, the stock and the chicken. Cover and "
              "simmer for 40 minutes. Lift out the chicken, stir the soured cream into the sauce and "
              "warm it through without boiling."},
             {"Chili con Carne",
              "500 g minced beef\n"
              "1 onion, chopped\n"
              "2 cloves garlic\n"
              "1 tsp ground cumin\n"
              "1 tsp chili powder\n"
              "400 g chopped tomatoes\n"
              "400 g kidney beans, drained\n",
              "Fry the onion and garlic until soft, add the beef and cook until browned. Stir in the "
              "spices, then the tomatoes and a splash of water. Simmer gently for 45 minutes, add the "
              "beans for the last 15 and season well. Serve with rice or cornbread."},
             {"Mushroom Risotto",
              "300 g risotto rice\n"
              "250 g mushrooms, sliced\n"
              "1 shallot, chopped\n"
              "1 l hot vegetable stock\n"
              "100 ml dry white wine\n"
              "40 g butter\n"
              "50 g grated parmesan\n",
              "Cook the shallot and mushrooms in half the butter until golden. Add the rice and stir "
              "for a minute, then pour in the wine. Add the stock a ladle at a time, stirring, letting "
              "each one be absorbed before the next, for about 18 minutes. Beat in the rest of the "
              "butter and the parmesan and rest for two minutes before serving."},
             {"Vegetable Stir-Fry",
              "1 tbsp oil\n"
              "1 red pepper\n"
              "1 carrot\n"
              "200 g broccoli\n"
              "100 g mangetout\n"
              "2 tbsp soy sauce\n"
              "1 tsp grated ginger\n",
              "Cut the vegetables into thin strips and small florets. Heat the oil in a wok until very "
              "hot, add the carrot and broccoli and toss for two minutes, then the pepper and mangetout "
              "for one more. Add the ginger and soy sauce, toss once more and serve at once with "
              "noodles."},
         }},
        {"Salads",
         {
             {"Coleslaw",
              "¼ white cabbage\n"
              "2 carrots\n"
              "½ red onion\n"
              "4 tbsp mayonnaise\n"
              "1 tbsp cider vinegar\n",
              "Shred the cabbage finely, grate the carrots and slice the onion very thin. Mix the "
              "mayonnaise with the vinegar and a little salt and pepper and toss it through the "
              "vegetables. It is best after an hour in the fridge."},
             {"Greek Salad",
              "4 ripe tomatoes\n"
              "1 cucumber\n"
              "1 green pepper\n"
              "1 red onion\n"
              "200 g feta\n"
              "a handful of olives\n"
              "dried oregano\n"
              "olive oil\n",
              "Cut the tomatoes, cucumber and pepper into chunks and the onion into rings. Put them in "
              "a wide bowl with the olives, lay the feta on top in one piece, sprinkle with oregano and "
              "pour over plenty of olive oil. Serve with bread to mop up the juices."},
             {"Salade Niçoise",
              "200 g green beans\n"
              "4 small potatoes, boiled\n"
              "2 eggs, hard-boiled\n"
              "1 tin tuna\n"
              "8 cherry tomatoes\n"
              "a few black olives\n"
              "vinaigrette\n",
              "Blanch the beans for three minutes and cool them in cold water. Halve the potatoes, eggs "
              "and tomatoes. Arrange everything on a platter with the tuna in flakes and the olives, "
              "and spoon over the vinaigrette just before serving."},
             {"Warm Potato Salad",
              "750 g waxy potatoes\n"
              "4 spring onions\n"
              "2 tbsp wholegrain mustard\n"
              "3 tbsp olive oil\n"
              "1 tbsp white wine vinegar\n",
              "Boil the potatoes in salted water until tender, drain and cut them in halves. Whisk the "
              "mustard, oil and vinegar, pour it over the potatoes while they are still warm and add "
              "the sliced spring onions. Serve warm or at room temperature."},
         }},
        {"Soups",
         {
             {"Carrot and Ginger Soup",
              "1 tbsp olive oil\n"
              "1 onion, chopped\n"
              "500 g carrots, sliced\n"
              "3 cm fresh ginger, grated\n"
              "1 l vegetable stock\n"
              "salt and pepper\n",
              "Soften the onion in the oil over a low heat. Add the carrots and ginger and stir for two "
              "minutes. Pour in the stock and simmer for 20 minutes until the carrots are tender, then "
              "blend until smooth and season to taste."},
             {"Chilled Cucumber Soup",
              "2 cucumbers\n"
              "400 g plain yoghurt\n"
              "1 clove garlic\n"
              "a few mint leaves\n"
              "1 tbsp lemon juice\n",
              "Peel and roughly chop the cucumbers and blend them with the yoghurt, garlic, mint and "
              "lemon juice until smooth. Season, thin with a little cold water if needed, and chill "
              "well before serving."},
             {"Lentil Soup with Cumin",
              "200 g red lentils\n"
              "1 onion, chopped\n"
              "2 cloves garlic\n"
              "1 tsp ground cumin\n"
              "1.2 l stock\n"
              "1 lemon\n",
              "Fry the onion and garlic gently until soft, stir in the cumin, then add the lentils and "
              "the stock. Simmer for 25 minutes, stirring now and then, until the lentils have fallen "
              "apart. Blend half of it for a thicker soup and finish with a squeeze of lemon."},
             {"Onion Soup Gratinée",
              "1 kg onions, thinly sliced\n"
              "50 g butter\n"
              "1 tbsp flour\n"
              "1.5 l beef stock\n"
              "4 slices baguette\n"
              "100 g grated Gruyère\n",
              "Cook the onions slowly in the butter for 40 minutes, until deep golden. Stir in the "
              "flour, then the stock, and simmer for 20 minutes. Ladle into ovenproof bowls, float a "
              "slice of bread on each, cover with cheese and grill until bubbling."},
             {"Potato and Leek Soup",
              "3 leeks\n"
              "2 large potatoes\n"
              "30 g butter\n"
              "1 l chicken stock\n"
              "100 ml milk\n",
              "Slice the leeks and dice the potatoes. Sweat the leeks in the butter for ten minutes "
              "without letting them colour, add the potatoes and the stock and simmer until soft. "
              "Blend, stir in the milk and season with salt and white pepper."},
         }},
    };
    // Returns a reference to the static object, so nothing is copied and the reference stays valid
    // after the call, until the program's static objects are destroyed. Every caller sees the same
    // collection and can only read it. Accented letters take more than one byte in UTF-8, so code
    // that fits these texts into fixed fields must count bytes and not letters: "Crème Brûlée" has
    // 12 characters but needs 15 bytes, as è, û and é take two each.
    return collection;
}
