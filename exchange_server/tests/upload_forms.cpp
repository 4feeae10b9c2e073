// Test recipes and upload bodies.
#include "exchange_server/tests/upload_forms.h"

#include "diet/formats.h"
#include "recipes/exchange_text.h"
#include "recipes/recipe_summary.h"

namespace zelko::exchange::testing {

// Builds the ingredient lines first, with values that grow with k, then puts the summary line
// ahead of them. With lines = 2, r.lines ends up with three entries: the summary, then the lines
// with sort_order 1 and 2.
recipes::TRecipeRecord SampleRecipe(const std::string& name, int lines) {
    recipes::TRecipeRecord r;
    r.name = name;
    r.servings = 4;
    r.scale = 4;
    r.description = "A test recipe called " + name;
    r.directions = "Chop everything.\r\nBoil for 20 minutes.";
    std::vector<recipes::TIngredientRecord> body;
    for (int k = 1; k <= lines; ++k) {
        recipes::TIngredientRecord line;
        line.sort_order = k;
        line.food = "Ingredient " + std::to_string(k) + " of " + name;
        line.serving = std::to_string(k) + " cups";
        line.serv_scale = 144 * k;
        line.ing_serv = "1 cup";
        line.ing_scale = 144;
        // Every nutrient gets (i % 7) + k * 0.5, so for k = 2 and i = 3 the value is 4.0. Nutrient
        // 0 is then overwritten with 100 * k.
        for (int i = 0; i < recipes::kIngredientNutrientCount; ++i) line.nutrients[i] = (i % 7) + k * 0.5;
        line.nutrients[0] = 100.0 * k;
        body.push_back(line);
    }
    // The summary is computed from body before body is appended, so it never counts itself.
    // Putting it first matches the order CheckUpload stores.
    r.lines.push_back(recipes::RecipeSummary(body, r.servings));
    r.lines.insert(r.lines.end(), body.begin(), body.end());
    return r;
}

std::string UploadRow(const recipes::TIngredientRecord& line) {
    std::string row;
    // Every value, the last one included, is followed by "~/~". The reader's SplitRow accepts that
    // one trailing separator.
    auto add = [&row](const std::string& value) { row += recipes::UrlEncode(value) + "~/~"; };
    // The field order here is sort_order, food, serving, serv_scale, ing_serv, ing_scale, then the
    // nutrients. ReadRow reads this order as indices 0 to 5 and 6 onward.
    add(std::to_string(line.sort_order));
    add(line.food);
    add(line.serving);
    add(std::to_string(line.serv_scale));
    add(line.ing_serv);
    add(std::to_string(line.ing_scale));
    for (const double v : line.nutrients) add(diet::FormatWhole1(v));
    return row;
}

std::string UploadBody(const recipes::TRecipeRecord& r, const std::string& category) {
    std::string directions;
    std::size_t at = 0;
    // Each piece between CRLFs gets the marker appended, the last piece included. "Chop
    // everything.\r\nBoil for 20 minutes." becomes "Chop everything.<#13><#10>Boil for 20
    // minutes.<#13><#10>". Because the test is at <= size, a trailing CRLF or empty directions
    // still yields one final empty piece followed by the marker.
    while (at <= r.directions.size()) {
        const std::size_t end = r.directions.find("\r\n", at);
        directions +=
            r.directions.substr(at, end == std::string::npos ? std::string::npos : end - at) + "<#13><#10>";
        if (end == std::string::npos) break;
        at = end + 2;
    }
    std::string body = "uploadnow=yes&recipename=" + recipes::UrlEncode(r.name) +
                       "&description=" + recipes::UrlEncode(r.description) +
                       "&serves=" + recipes::UrlEncode(std::to_string(r.servings)) +
                       "&directions=" + recipes::UrlEncode(directions) +
                       "&cat=" + recipes::UrlEncode(category) + "&fullingred=yes";
    // The row fields are sent only when there are lines. CheckUpload refuses an upload that has
    // only one of fieldnames and ingcount.
    if (!r.lines.empty()) {
        body += "&fieldnames=";
        for (int i = 0; i < recipes::kLineFieldCount; ++i)
            body += std::string(recipes::LineFieldName(i)) + "~/~";
        // The count includes the summary line, so a two-line sample sends ingcount=3 and puts the
        // summary in ing1.
        body += "&ingcount=" + std::to_string(r.lines.size());
        for (std::size_t k = 0; k < r.lines.size(); ++k) {
            body += "&ing" + std::to_string(k + 1) + "=" + UploadRow(r.lines[k]);
        }
    }
    return body;
}

}  // namespace zelko::exchange::testing
