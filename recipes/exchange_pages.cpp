// Writers and readers of the recipe exchange pages.
#include "recipes/exchange_pages.h"

#include "recipes/exchange_text.h"
#include "recipes/number_readers.h"
#include "recipes/text_util.h"

namespace zelko::recipes {
namespace {

constexpr std::size_t npos = std::string_view::npos;

// Every page writer starts with this head and ends with kPageTail; none of the readers looks for
// either.
constexpr std::string_view kPageHead =
    "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">"
    "<title>Zelko! Recipe Exchange</title></head><body>\n";
constexpr std::string_view kPageTail = "</body></html>\n";

// A head cell: the name starts 15 bytes after "<th>" and ends 6 bytes before "</u>".
constexpr std::string_view kHeadOpen = "<th><small><u> ";
constexpr std::string_view kHeadClose = "&nbsp;</u></small></th>";
// These sizes are the literal offsets 15 and 6 that ReadSearchResults uses to cut a head name out
// of its cell, so the strings and the reader must change together.
static_assert(kHeadOpen.size() == 15 && std::string_view("&nbsp;").size() == 6);
// A value cell: the value starts 16 bytes after "<td".
constexpr std::string_view kCellOpen = "<td align=right>";
// ReadSearchResults skips 16 bytes after each "<td" to reach a value, so this opening tag must
// keep exactly this length.
static_assert(kCellOpen.size() == 16);

// The value after a label in the "Name:" way: up to the next "<br>" (or the end), trimmed; a
// value holding "<font" is the text between its first ">" and the following "<".
std::optional<std::string_view> CutLikeName(std::string_view text, std::size_t from, std::size_t* end) {
    // *end is the position of "<br>" itself, not past it, so the next label search starts there.
    // Example: " <font color=red>Soup</font>" is trimmed; the '>' after "red" opens the text and
    // the '<' of "</font>" closes it, giving "Soup".
    std::size_t stop = text.find("<br>", from);
    if (stop == npos) stop = text.size();
    *end = stop;
    std::string_view value = Trim(text.substr(from, stop - from));
    if (value.find("<font") != npos) {
        const std::size_t open = value.find('>');
        if (open == npos) return std::nullopt;
        const std::size_t close = value.find('<', open + 1);
        if (close == npos) return std::nullopt;
        value = Trim(value.substr(open + 1, close - open - 1));
    }
    return value;
}

// True for the texts WholeValue accepts: digits, at most one ".", "-" only in front.
bool IsWholeText(std::string_view text) {
    // Examples: "-12.5", "7." and ".5" pass; "", "-", "+3", "1.2.3" and "1 000" fail.
    if (text.empty()) return false;
    std::size_t i = text[0] == '-' ? 1 : 0;
    if (i == text.size()) return false;
    bool point = false;
    for (; i < text.size(); ++i) {
        if (IsDigit(text[i])) continue;
        if (text[i] == '.' && !point) {
            point = true;
            continue;
        }
        return false;
    }
    return true;
}

// Fields come in the order ReadLine expects: sort order, food, serving, serving scale, ingredient
// serving, ingredient scale, then each nutrient at one decimal. Each field after the first is
// preceded by the separator and escaped. The enclosing brackets are added by WriteRecipePage.
std::string LineText(const TIngredientRecord& line) {
    std::string out = std::to_string(line.sort_order);
    auto add = [&out](std::string_view field) {
        out += kFieldSeparator;
        out += EscapeText(field);
    };
    add(line.food);
    add(line.serving);
    add(std::to_string(line.serv_scale));
    add(line.ing_serv);
    add(std::to_string(line.ing_scale));
    for (const double value : line.nutrients) add(FormatOneDecimal(value));
    return out;
}

// An ingredient line: "[" fields separated by "#!#" "]". Every number must read as one; a
// line that does not is unreadable rather than read as zeros.
std::optional<TIngredientRecord> ReadLine(std::string_view value, RecipePageError* error) {
    if (value.size() < 2 || value.front() != '[' || value.back() != ']') {
        *error = RecipePageError::kBadLine;
        return std::nullopt;
    }
    const std::vector<std::string_view> fields = SplitFields(value.substr(1, value.size() - 2));
    if (fields.size() != static_cast<std::size_t>(kLineFieldCount)) {
        *error = RecipePageError::kBadLine;
        return std::nullopt;
    }
    std::vector<std::string> texts;
    texts.reserve(fields.size());
    for (const std::string_view field : fields) texts.push_back(UnescapeText(Trim(field)));
    // Texts 0, 3 and 5 are the sort order and the two scales. All three are checked before
    // anything is stored, so a bad line leaves no partial record.
    for (const int whole : {0, 3, 5}) {
        if (!IsWholeText(texts[whole])) {
            *error = RecipePageError::kBadLine;
            return std::nullopt;
        }
    }

    TIngredientRecord line;
    line.sort_order = WholeValue(texts[0]);
    line.food = texts[1];
    line.serving = texts[2];
    line.serv_scale = WholeValue(texts[3]);
    line.ing_serv = texts[4];
    line.ing_scale = WholeValue(texts[5]);
    // Widths are measured on the texts as written, so "0007" counts four characters although its
    // value is 7.
    const bool fits = line.food.size() <= kFoodWidth && line.serving.size() <= kServingWidth &&
                      line.ing_serv.size() <= kServingWidth && texts[0].size() <= kSortOrderWidth &&
                      texts[3].size() <= kScaleWidth && texts[5].size() <= kScaleWidth;
    if (!fits) {
        *error = RecipePageError::kValueTooWide;
        return std::nullopt;
    }
    // Nutrient i is field 6 + i. A number that cannot be read makes a bad line; a readable one too
    // long for its column is too wide.
    for (int i = 0; i < kIngredientNutrientCount; ++i) {
        const std::optional<double> v = ReadDecimal(texts[6 + i]);
        if (!v) {
            *error = RecipePageError::kBadLine;
            return std::nullopt;
        }
        if (!FitsOneDecimal(*v, IngredientNutrientWidth(i))) {
            *error = RecipePageError::kValueTooWide;
            return std::nullopt;
        }
        line.nutrients[i] = *v;
    }
    return line;
}

}  // namespace

// ---- Location

std::string WriteLocationPage(std::string_view base) {
    // The base goes between brackets unescaped. ReadLocationBase takes the text from the first '['
    // to the next ']', so the round trip holds only for a base with no ']'.
    std::string page(kPageHead);
    page += "<p>The Zelko! recipe exchange is at [";
    page += base;
    page += "]</p>\n";
    page += kPageTail;
    return page;
}

// "[]" gives an empty string, not nullopt; only a missing bracket fails.
std::optional<std::string> ReadLocationBase(std::string_view page) {
    const std::size_t open = page.find('[');
    if (open == npos) return std::nullopt;
    const std::size_t close = page.find(']', open + 1);
    if (close == npos) return std::nullopt;
    return std::string(page.substr(open + 1, close - open - 1));
}

// ---- Categories

std::string WriteCategoriesPage(const std::vector<std::string>& categories) {
    // The link's query takes the URL-encoded name, and the link text takes the HTML-escaped one.
    std::string page(kPageHead);
    page += "<ul>\n";
    for (const std::string& name : categories) {
        page += "<li><a href=\"RecipeList.asp?searchnow=yes&amp;cat=";
        page += UrlEncode(name);
        page += "\">";
        page += HtmlEscape(name);
        page += "</a></li>\n";
    }
    page += "</ul>\n";
    page += kPageTail;
    return page;
}

// After each "<li>", the first '>' ends the anchor tag and the name runs to "</a>". The text is
// returned as it stands, with no unescaping. An item lacking either mark ends the scan and drops
// any later items.
std::vector<std::string> ReadCategories(std::string_view page) {
    std::vector<std::string> names;
    std::size_t at = 0;
    while ((at = page.find("<li>", at)) != npos) {
        at += 4;
        const std::size_t open = page.find('>', at);
        if (open == npos) break;
        const std::size_t close = page.find("</a>", open + 1);
        if (close == npos) break;
        names.emplace_back(page.substr(open + 1, close - open - 1));
        at = close + 4;
    }
    return names;
}

// ---- Search results

std::string WriteSearchResultsPage(const TSearchResults& results) {
    std::string page(kPageHead);
    // This is only a capacity guess to cut reallocations: 64 bytes per row for its markup and id,
    // the cell tag plus 5 for "</td>" per cell, and 48 per head. The string still grows if the
    // guess is short.
    std::size_t size = page.size() + 256;
    for (const TSearchRow& row : results.rows) {
        size += 64 + row.name.size();
        for (const std::string& cell : row.cells) size += kCellOpen.size() + cell.size() + 5;
    }
    page.reserve(size + results.heads.size() * 48);
    page += kRecipeListMarker;
    // The name column is a <td>, not a <th>. The reader's head list therefore holds only the value
    // columns, and head i lines up with cell i of each row.
    page += "\n<table border=1 cellspacing=0>\n<tr><td><b>Recipe Name</b></td>";
    for (const std::string& head : results.heads) {
        page += kHeadOpen;
        page += head;
        page += kHeadClose;
    }
    page += "</tr>\n";
    for (const TSearchRow& row : results.rows) {
        page += "<tr><td><a href=\"javascript:openRecipe(";
        page += std::to_string(row.recipe_id);
        page += ")\">";
        page += row.name;
        page += "</a></td>";
        for (const std::string& cell : row.cells) {
            page += kCellOpen;
            page += cell;
            page += "</td>";
        }
        page += "</tr>\n";
    }
    page += "</table>\n";
    page += kPageTail;
    return page;
}

std::optional<TSearchResults> ReadSearchResults(std::string_view page, std::size_t maxRows) {
    const std::size_t marker = page.find(kRecipeListMarker);
    if (marker == npos) return std::nullopt;
    std::string_view list = page.substr(marker + kRecipeListMarker.size());
    list = list.substr(0, list.find("</table>"));

    TSearchResults results;
    const std::string_view headRow = list.substr(0, list.find("</tr>"));
    // Example: "<th><small><u> Fat&nbsp;</u>" gives "Fat", cut from 15 bytes after "<th>" to 6
    // before "</u>". A head that is too short or lacks "</u>" still adds an empty entry, so
    // positions stay aligned with the cells. The length check also keeps the cut from going
    // negative.
    for (std::size_t at = headRow.find("<th>"); at != npos; at = headRow.find("<th>", at + 4)) {
        const std::size_t close = headRow.find("</u>", at);
        if (close == npos || close < at + 15 + 6) {
            results.heads.emplace_back();
            continue;
        }
        results.heads.emplace_back(headRow.substr(at + 15, close - 6 - (at + 15)));
    }

    // Rows are found by their links, and the head row has none. The next link is found before this
    // row is parsed, so each continue skips just this row. Only kept rows count toward maxRows.
    std::size_t at = list.find("<a href");
    while (at != npos && results.rows.size() < maxRows) {
        std::size_t rowEnd = list.find("</tr>", at);
        if (rowEnd == npos) rowEnd = list.size();
        const std::string_view row = list.substr(at, rowEnd - at);
        at = list.find("<a href", rowEnd);

        const std::size_t call = row.find("openRecipe(");
        if (call == npos) continue;
        // 11 is the length of "openRecipe(". The id must be at most 5 plain digits, with no sign
        // or point, and lie in 1 to 99999.
        const std::size_t numberAt = call + 11;
        const std::size_t paren = row.find(')', numberAt);
        if (paren == npos || paren - numberAt > 5) continue;
        const std::string_view number = row.substr(numberAt, paren - numberAt);
        if (number.empty() || !IsWholeText(number) || number[0] == '-' || number.find('.') != npos) continue;
        const int id = WholeValue(number);
        if (id < 1 || id > 99999) continue;
        const std::size_t open = row.find('>', paren);
        if (open == npos) continue;
        const std::size_t close = row.find("</a>", open + 1);
        if (close == npos) continue;
        TSearchRow out;
        out.recipe_id = id;
        out.name = std::string(Trim(row.substr(open + 1, close - open - 1)));
        if (out.name.empty()) continue;
        // Cells are the "<td" tags after the name's "</a>", so the name cell's own tag is not
        // counted. A value starts 16 bytes in, after "<td align=right>". A cell shorter than that
        // tag still adds an empty entry to keep positions.
        for (std::size_t td = row.find("<td", close); td != npos; td = row.find("<td", td + 3)) {
            const std::size_t end = row.find("</td>", td);
            if (end == npos || end < td + 16) {
                out.cells.emplace_back();
                continue;
            }
            out.cells.emplace_back(row.substr(td + 16, end - (td + 16)));
        }
        results.rows.push_back(std::move(out));
    }
    return results;
}

// Heads must match exactly, case included. "err" means there is no column of that name; an empty
// string means the row has fewer cells than heads.
std::string CellFor(const TSearchResults& results, const TSearchRow& row, std::string_view name) {
    for (std::size_t i = 0; i < results.heads.size(); ++i) {
        if (results.heads[i] == name) return i < row.cells.size() ? row.cells[i] : std::string();
    }
    return "err";
}

// ---- Recipe page

std::string WriteRecipePage(const TRecipeRecord& recipe) {
    std::string page(kPageHead);
    page += "Name: " + recipe.name + "<br>\n";
    page += "Servings: " + std::to_string(recipe.servings) + "<br>\n";
    page += "Scale: " + std::to_string(recipe.scale) + "<br>\n";
    // Desc and Directions end with "#!#" and a space. The reader takes the text up to the
    // separator, then steps one byte past it, to the "<br>".
    page += "Desc: " + EscapeText(recipe.description) + "#!# <br>\n";
    page += "Directions: " + EscapeText(recipe.directions) + "#!# <br>\n";
    // The count is the highest line number, not the number of lines: a summary and three
    // ingredients write "Numingredients: 3" and ing_0 to ing_3. An empty recipe writes 0 and no
    // lines, and the reader then finds no ing_0 label.
    const std::size_t n = recipe.lines.empty() ? 0 : recipe.lines.size() - 1;
    page += "Numingredients: " + std::to_string(n) + "<br>\n";
    for (std::size_t k = 0; k < recipe.lines.size(); ++k) {
        page += "ing_" + std::to_string(k) + ": [" + LineText(recipe.lines[k]) + "]<br>\n";
    }
    page += kPageTail;
    return page;
}

std::optional<TRecipeRecord> ReadRecipePage(std::string_view page, RecipePageError* errorOut) {
    // Even when a caller passes null, every step can still set the error through this reference.
    RecipePageError ignored;
    RecipePageError& error = errorOut ? *errorOut : ignored;
    error = RecipePageError::kNone;
    // Labels are searched from the cursor, which each value moves forward. The labels must
    // therefore appear in writing order, and text inside an earlier value is not taken for a later
    // label.
    std::size_t cursor = 0;

    // Finds a label after the cursor; gives the position after it.
    auto label = [&](std::string_view name) -> std::optional<std::size_t> {
        const std::size_t at = page.find(name, cursor);
        if (at == npos) {
            error = RecipePageError::kMissingLabel;
            return std::nullopt;
        }
        return at + name.size();
    };
    auto nameLike = [&](std::string_view name) -> std::optional<std::string> {
        const auto from = label(name);
        if (!from) return std::nullopt;
        std::size_t end = 0;
        const auto value = CutLikeName(page, *from, &end);
        if (!value) {
            error = RecipePageError::kMissingLabel;
            return std::nullopt;
        }
        cursor = end;
        return std::string(*value);
    };
    auto textLike = [&](std::string_view name) -> std::optional<std::string> {
        const auto from = label(name);
        if (!from) return std::nullopt;
        const std::string_view rest = page.substr(*from);
        const std::size_t stop = FindFieldSeparator(rest);
        if (stop == npos) {
            error = RecipePageError::kMissingLabel;
            return std::nullopt;
        }
        // The cursor moves past the separator and one more byte, the space the writer puts before
        // "<br>". It is clamped so a page ending right there still leaves a valid cursor.
        cursor = std::min(page.size(), *from + stop + kFieldSeparator.size() + 1);
        std::string value(Trim(rest.substr(0, stop)));
        std::string lines;
        // Each "<br>" in the value becomes "\r\n" before unescaping: "a<br>b" gives "a\r\nb".
        for (std::size_t at = 0;;) {
            const std::size_t br = value.find("<br>", at);
            lines += value.substr(at, br == npos ? npos : br - at);
            if (br == npos) break;
            lines += "\r\n";
            at = br + 4;
        }
        return UnescapeText(lines);
    };

    // Checked once over the whole page, so a page with no name at all reports kNoName, while a
    // later missing label reports kMissingLabel.
    if (page.find("Name:") == npos) {
        error = RecipePageError::kNoName;
        return std::nullopt;
    }
    TRecipeRecord recipe;
    const auto name = nameLike("Name:");
    if (!name) return std::nullopt;
    const auto servings = nameLike("Servings:");
    if (!servings) return std::nullopt;
    const auto scale = nameLike("Scale:");
    if (!scale) return std::nullopt;
    const auto desc = textLike("Desc:");
    if (!desc) return std::nullopt;
    const auto directions = textLike("Directions:");
    if (!directions) return std::nullopt;
    const auto count = nameLike("Numingredients:");
    if (!count) return std::nullopt;

    recipe.name = *name;
    recipe.servings = WholeValue(*servings);
    recipe.scale = WholeValue(*scale);
    recipe.description = *desc;
    recipe.directions = *directions;
    // The range and width checks run only after every label has been read, so a missing label is
    // reported ahead of a bad value.
    if (recipe.servings < kMinServings || recipe.servings > kMaxServings || recipe.scale < kMinScale ||
        recipe.scale > kMaxScale) {
        error = RecipePageError::kBadServings;
        return std::nullopt;
    }
    if (recipe.name.size() > kNameWidth || recipe.description.size() > kDescWidth) {
        error = RecipePageError::kValueTooWide;
        return std::nullopt;
    }
    // The count must be 1 to 3 plain digits no larger than kMaxRecipeLines. IsWholeText runs
    // first, so an empty count fails before its first character is read.
    if (!IsWholeText(*count) || count->find('.') != npos || (*count)[0] == '-' || count->size() > 3 ||
        WholeValue(*count) > kMaxRecipeLines) {
        error = RecipePageError::kBadLineCount;
        return std::nullopt;
    }
    const int n = WholeValue(*count);
    // Reads ing_0 to ing_n, which is n + 1 lines, matching how the writer counts.
    for (int k = 0; k <= n; ++k) {
        const auto value = nameLike("ing_" + std::to_string(k) + ":");
        if (!value) return std::nullopt;
        auto line = ReadLine(*value, &error);
        if (!line) return std::nullopt;
        recipe.lines.push_back(std::move(*line));
    }
    // Lines 0 to N are read; without a summary line first only N of them belong to the recipe.
    if (recipe.lines.front().sort_order != 0) recipe.lines.pop_back();
    // Nothing would be left to write back: a page of no summary and no ingredient is no recipe.
    if (recipe.lines.empty()) {
        error = RecipePageError::kBadLineCount;
        return std::nullopt;
    }
    return recipe;
}

// ---- Preview

std::string HtmlEscape(std::string_view text) {
    // A "\r\n" pair becomes one "<br>", as does a lone "\r" or "\n": "a\r\nb\nc" gives
    // "a<br>b<br>c". Single quotes pass through unchanged.
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\r':
                if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
                out += "<br>";
                break;
            case '\n':
                out += "<br>";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string WritePreviewPage(const TRecipeRecord& recipe) {
    std::string page(kPageHead);
    page += "<h2>" + HtmlEscape(recipe.name) + "</h2>\n";
    page += "<p><i>" + HtmlEscape(recipe.description) + "</i></p>\n";
    page += "<p>Serves " + std::to_string(recipe.servings) + "</p>\n";
    page += "<h3>Ingredients</h3>\n<table>\n";
    // The line with sort order 0 is the summary. It is left out of the ingredient list, and when
    // there are several, the last one is shown.
    const TIngredientRecord* summary = nullptr;
    for (const TIngredientRecord& line : recipe.lines) {
        if (line.sort_order == 0) {
            summary = &line;
            continue;
        }
        page += "<tr><td>" + HtmlEscape(line.serving) + "</td><td>" + HtmlEscape(line.food) + "</td></tr>\n";
    }
    page += "</table>\n<h3>Directions</h3>\n<p>" + HtmlEscape(recipe.directions) + "</p>\n";
    if (summary) {
        page += "<h3>Nutrition per serving</h3>\n<table>\n";
        // Pairs of nutrient index and caption, in display order rather than index order: index 2,
        // protein, is shown after the carbohydrate at index 4.
        static constexpr std::pair<int, std::string_view> kShown[] = {
            {0, "Calories"},  {3, "Fat (g)"},    {4, "Carbohydrate (g)"}, {2, "Protein (g)"},
            {5, "Fiber (g)"}, {6, "Sugars (g)"}, {7, "Sodium (mg)"},      {8, "Cholesterol (mg)"}};
        for (const auto& [index, caption] : kShown) {
            page += "<tr><td>" + std::string(caption) + "</td><td align=right>" +
                    FormatOneDecimal(summary->nutrients[index]) + "</td></tr>\n";
        }
        page += "</table>\n";
    }
    page += kPageTail;
    return page;
}

}  // namespace zelko::recipes
