// Checks of an uploaded recipe form.
#include "exchange_server/upload_check.h"

#include <charconv>
#include <optional>
#include <vector>

#include "recipes/exchange_text.h"
#include "recipes/number_readers.h"
#include "recipes/recipe_summary.h"
#include "recipes/text_util.h"

namespace zelko::exchange {
namespace {

using recipes::TIngredientRecord;

constexpr std::string_view kRowSeparator = "~/~";

// What a text may hold so that the pages the program reads give it back unchanged.
enum TextKind {
    kShortText,  // names, foods, servings: one line, no "<" or ">" (the pages cut at markup)
    kLongText,   // description: one line, no "<br>" (read as a line break)
    kMultiLine,  // directions: line breaks and tabs allowed, no "<br>"
};

// Returns the first problem found, or nullopt. The length is checked first and counts bytes, not
// characters. Each byte is then checked for control codes, Windows-1252 validity and, in short
// texts, angle brackets.
std::optional<std::string> BadText(std::string_view text, std::string_view what, std::size_t maxLength,
                                   TextKind kind) {
    if (text.size() > maxLength) return std::string(what) + " is longer than " + std::to_string(maxLength);
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        // Tab counts as a line break here, so kShortText and kLongText texts refuse tabs along
        // with CR and LF.
        const bool lineBreak = c == '\r' || c == '\n' || c == '\t';
        if ((u < 32 && !(lineBreak && kind == kMultiLine)) || u == 127) {
            return std::string(what) + " holds a control character";
        }
        if (!recipes::IsDefinedCp1252(u))
            return std::string(what) + " holds a byte Windows-1252 leaves undefined";
        if (kind == kShortText && (c == '<' || c == '>'))
            return std::string(what) + " may not hold \"<\" or \">\"";
    }
    // This search is skipped for kShortText, because any "<" in a short text was already refused
    // in the loop.
    if (kind != kShortText && text.find("<br>") != std::string_view::npos) {
        return std::string(what) + " may not hold \"<br>\"";
    }
    return std::nullopt;
}

// The whole text must be consumed by from_chars. "12a" stops at 'a' and is refused, while "-3"
// gives -3. A leading '+' or whitespace is refused, so callers Trim first. A value that overflows
// long long gives an error code and becomes nullopt.
std::optional<long long> ReadInteger(std::string_view text) {
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// The pieces of a row: separated by "~/~", one trailing separator allowed.
std::vector<std::string_view> SplitRow(std::string_view row) {
    std::vector<std::string_view> pieces;
    for (;;) {
        // "a~/~b" and "a~/~b~/~" both give {"a", "b"}, while "a~/~~/~" gives {"a", ""}.
        const std::size_t at = row.find(kRowSeparator);
        if (at == std::string_view::npos) break;
        pieces.push_back(row.substr(0, at));
        row.remove_prefix(at + kRowSeparator.size());
    }
    // The remainder is kept only when non-empty, so a trailing separator adds no empty last piece.
    // An empty row gives no pieces at all.
    if (!row.empty()) pieces.push_back(row);
    return pieces;
}

// Fills line from one raw row and returns a reason that names row k. Each piece is percent-decoded
// and then trimmed before any check.
std::optional<std::string> ReadRow(std::string_view raw, int k, TIngredientRecord& line) {
    const std::string where = "ingredient row " + std::to_string(k);
    const std::vector<std::string_view> pieces = SplitRow(raw);
    if (pieces.size() != static_cast<std::size_t>(recipes::kLineFieldCount)) {
        return where + " has " + std::to_string(pieces.size()) + " values, not " +
               std::to_string(recipes::kLineFieldCount);
    }
    std::vector<std::string> v;
    v.reserve(pieces.size());
    for (const std::string_view piece : pieces) v.emplace_back(recipes::Trim(recipes::PercentDecode(piece)));

    auto whole = [&](int index, int width, int& out) -> std::optional<std::string> {
        const std::string& text = v[index];
        // Only sort_order (index 0) may be empty, and it is then read as 0. Empty serv_scale or
        // ing_scale values are refused. A value is cast to int only after FitsWhole has accepted
        // it for the column width.
        const auto n = text.empty() && index == 0 ? std::optional<long long>(0) : ReadInteger(text);
        if (!n || !recipes::FitsWhole(*n, width)) {
            return where + ": " + std::string(recipes::LineFieldName(index)) +
                   " is not a whole number of at most " + std::to_string(width) + " characters";
        }
        out = static_cast<int>(*n);
        return std::nullopt;
    };
    if (auto bad = whole(0, recipes::kSortOrderWidth, line.sort_order)) return bad;
    if (auto bad = whole(3, recipes::kScaleWidth, line.serv_scale)) return bad;
    if (auto bad = whole(5, recipes::kScaleWidth, line.ing_scale)) return bad;
    // Zero passes this check, which lets CheckUpload recognise the sender's summary line by its
    // sort_order.
    if (line.sort_order < 0) return where + ": sort_order is negative";
    if (auto bad = BadText(v[1], where + ": food", recipes::kFoodWidth, kShortText)) return bad;
    if (auto bad = BadText(v[2], where + ": serving", recipes::kServingWidth, kShortText)) return bad;
    if (auto bad = BadText(v[4], where + ": ing_serv", recipes::kServingWidth, kShortText)) return bad;
    // The texts are stored only after all three have passed BadText.
    line.food = v[1];
    line.serving = v[2];
    line.ing_serv = v[4];
    for (int i = 0; i < recipes::kIngredientNutrientCount; ++i) {
        const std::string& text = v[6 + i];
        // An empty nutrient reads as 0. A refusal can leave line partly filled, but the caller
        // discards it along with the upload.
        const auto value = text.empty() ? std::optional<double>(0) : recipes::ReadDecimal(text);
        if (!value || !recipes::FitsOneDecimal(*value, recipes::IngredientNutrientWidth(i))) {
            return where + ": " + std::string(recipes::kIngredientNutrientNames[i]) +
                   " is not a number that fits its column";
        }
        line.nutrients[i] = *value;
    }
    return std::nullopt;
}

// The marker, a lone CR, a CRLF and a lone LF all become CRLF. "a<#13><#10>b\nc\r\nd" becomes
// "a\r\nb\r\nc\r\nd".
std::string NormalizeLineBreaks(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // substr clamps its length near the end of the text, so the comparison is safe there.
        // Adding 9 plus the loop's ++i skips the 10-character marker.
        if (text.substr(i, 10) == "<#13><#10>") {
            out += "\r\n";
            i += 9;
        } else if (text[i] == '\r') {
            out += "\r\n";
            if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else if (text[i] == '\n') {
            out += "\r\n";
        } else {
            out += text[i];
        }
    }
    return out;
}

UploadRefusal Refuse(std::string reason) {
    return UploadRefusal{std::move(reason)};
}

}  // namespace

// Checks run in a fixed order and the first failure returns a refusal. The order is: a duplicate
// field, the four required fields, the texts, servings, the ingredient rows, stray ingN fields,
// and finally the recomputed summary.
std::variant<UploadedRecipe, UploadRefusal> CheckUpload(const FormFields& form) {
    if (!form.duplicate().empty()) return Refuse("field \"" + form.duplicate() + "\" is sent twice");
    const auto name = form.value("recipename");
    const auto description = form.value("description");
    const auto serves = form.value("serves");
    const auto directions = form.value("directions");
    if (!name) return Refuse("recipename is missing");
    if (!description) return Refuse("description is missing");
    if (!serves) return Refuse("serves is missing");
    if (!directions) return Refuse("directions is missing");

    UploadedRecipe out;
    recipes::TRecipeRecord& r = out.recipe;
    r.name = std::string(recipes::Trim(*name));
    if (r.name.empty()) return Refuse("recipename is empty");
    if (auto bad = BadText(r.name, "recipename", recipes::kNameWidth, kShortText)) return Refuse(*bad);
    r.description = std::string(recipes::Trim(*description));
    if (auto bad = BadText(r.description, "description", recipes::kDescWidth, kLongText)) return Refuse(*bad);
    // Line breaks are normalized before the length check, so kMaxDirections applies to the CRLF
    // form. There each 10-character marker counts as 2 bytes.
    r.directions = std::string(recipes::Trim(NormalizeLineBreaks(*directions)));
    if (auto bad = BadText(r.directions, "directions", kMaxDirections, kMultiLine)) return Refuse(*bad);
    const auto servings = ReadInteger(recipes::Trim(*serves));
    if (!servings || *servings < recipes::kMinServings || *servings > recipes::kMaxServings) {
        return Refuse("serves must be a whole number from 1 to 12");
    }
    // scale is always set equal to servings.
    r.servings = r.scale = static_cast<int>(*servings);
    // A missing "cat" becomes "0", while one sent empty stays empty.
    out.category = form.value("cat").value_or("0");

    std::vector<TIngredientRecord> lines;
    long long rowCount = 0;
    const auto fieldnames = form.raw("fieldnames");
    const auto ingcount = form.value("ingcount");
    // When both fields are absent, rowCount stays 0 and the recipe keeps only the recomputed
    // summary line.
    if (fieldnames || ingcount) {
        if (!fieldnames) return Refuse("fieldnames is missing");
        if (!ingcount) return Refuse("ingcount is missing");
        const std::vector<std::string_view> names = SplitRow(*fieldnames);
        bool namesMatch = names.size() == static_cast<std::size_t>(recipes::kLineFieldCount);
        // Each name is percent-decoded before it is compared with LineFieldName, in order,
        // position by position.
        for (std::size_t i = 0; namesMatch && i < names.size(); ++i) {
            namesMatch = recipes::PercentDecode(names[i]) == recipes::LineFieldName(static_cast<int>(i));
        }
        if (!namesMatch)
            return Refuse("fieldnames must name the 58 ingredient fields from sort_order to seri");
        const auto count = ReadInteger(recipes::Trim(*ingcount));
        // The limit counts the summary row too, since kMaxUploadRows is kMaxRecipeLines + 1.
        if (!count || *count < 0 || *count > kMaxUploadRows) {
            return Refuse("ingcount must be a whole number from 0 to " + std::to_string(kMaxUploadRows));
        }
        rowCount = *count;
        // Every row from ing1 to ingN must be present. Rows with sort_order 0 are dropped, so
        // ingcount=3 with ing1 numbered 0 keeps two lines.
        for (int k = 1; k <= rowCount; ++k) {
            const auto raw = form.raw("ing" + std::to_string(k));
            if (!raw) return Refuse("ing" + std::to_string(k) + " is missing");
            TIngredientRecord line;
            if (auto bad = ReadRow(*raw, k, line)) return Refuse(*bad);
            // A row numbered 0 is the sender's summary line; the summary is recomputed here.
            if (line.sort_order != 0) lines.push_back(std::move(line));
        }
        // The limit applies to the kept lines, after the summary rows have been dropped.
        if (lines.size() > static_cast<std::size_t>(recipes::kMaxRecipeLines)) {
            return Refuse("more than " + std::to_string(recipes::kMaxRecipeLines) + " ingredient lines");
        }
    }
    // Any field named "ing" followed only by digits must lie in 1..rowCount. With ingcount=3,
    // "ing0" and "ing4" are refused, and without ingcount any such field is refused. "ingcount"
    // itself does not match, and a digit string too long for long long is refused.
    for (const std::string& field : form.names()) {
        if (field.size() > 3 && field.starts_with("ing") &&
            field.find_first_not_of("0123456789", 3) == std::string::npos) {
            const auto k = ReadInteger(std::string_view(field).substr(3));
            if (!k || *k < 1 || *k > rowCount) {
                return Refuse("field \"" + field + "\" lies beyond ingcount");
            }
        }
    }

    // The summary is rebuilt from the kept lines and servings, and each nutrient per serving must
    // fit its column.
    const TIngredientRecord summary = recipes::RecipeSummary(lines, r.servings);
    for (int i = 0; i < recipes::kIngredientNutrientCount; ++i) {
        if (!recipes::FitsOneDecimal(summary.nutrients[i], recipes::IngredientNutrientWidth(i))) {
            return Refuse("the recipe's " + std::string(recipes::kIngredientNutrientNames[i]) +
                          " per serving does not fit its column");
        }
    }
    // The summary goes in first, then the lines in the order they arrived.
    r.lines.reserve(lines.size() + 1);
    r.lines.push_back(summary);
    for (TIngredientRecord& line : lines) r.lines.push_back(std::move(line));
    return out;
}

}  // namespace zelko::exchange
