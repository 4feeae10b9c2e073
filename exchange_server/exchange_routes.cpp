// Answering the exchange's pages.
#include "exchange_server/exchange_routes.h"

#include <charconv>
#include <variant>

#include "catalogue/calories.h"
#include "diet/formats.h"
#include "exchange_server/form_fields.h"
#include "exchange_server/upload_check.h"
#include "recipes/exchange_pages.h"
#include "recipes/rounding.h"

namespace zelko::exchange {
namespace {

// Bounds on the searchtext field, checked in search() before the store is asked: the length is in
// bytes, and a word is a run of non-space characters.
constexpr std::size_t kMaxSearchText = 200;
constexpr int kMaxSearchWords = 10;

// Lowercases ASCII letters only; bytes from 128 up, such as Windows-1252 accented letters, pass
// unchanged, so page names and base paths compare without regard to ASCII case.
std::string Lower(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// An HTML page with the status 200 and content type that HttpResponse starts with.
HttpResponse Page(std::string body) {
    HttpResponse r;
    r.body = std::move(body);
    return r;
}

// The 503 given whenever the store reports a failure, as opposed to an empty or missing result.
HttpResponse Unavailable() {
    return TextResponse(503, "the recipe store is not available");
}

// The heads of the results table: every nutrient, then every derived value, so that any
// display column of the program finds its cell.
std::vector<std::string> ResultHeads() {
    std::vector<std::string> heads;
    for (const auto name : recipes::kIngredientNutrientNames) heads.emplace_back(name);
    // The seven derived heads are in the same order as ResultCells appends its derived cells, so
    // each head and its cell share an index.
    for (const char* name : {"fatcal", "carbcal", "protcal", "fatper", "carbper", "protper", "points"}) {
        heads.emplace_back(name);
    }
    return heads;
}

// The cells of a recipe in the results, from its summary line, tab-separated.
std::string ResultCells(const recipes::TIngredientRecord& summary) {
    std::vector<std::string> cells;
    const auto& v = summary.nutrients;
    // Every nutrient of the summary line becomes one cell, in its own order, matching the nutrient
    // heads of ResultHeads.
    for (const double value : v) cells.push_back(diet::FormatWholeFrom10(value));
    // Ingredient order: cal 0, gl_index 1, prot 2, fat 3, carb 4, fiber 5.
    const int cal = recipes::RoundToInt(v[0]);
    // The calories are rounded to a whole number first; the split receives protein, carbohydrate
    // and fat in that argument order, which differs from their index order in the nutrients.
    const auto split = catalogue::SplitCalories(cal, static_cast<float>(v[2]), static_cast<float>(v[4]),
                                                static_cast<float>(v[3]));
    const auto per = catalogue::CaloriePercents(cal, split.fatcal, split.carbcal, split.protcal);
    // The points take the rounded calories, the fat calories from the split and the rounded fiber
    // value.
    const float points = catalogue::PointsValue(cal, split.fatcal, recipes::RoundToInt(v[5]));
    for (const int value :
         {split.fatcal, split.carbcal, split.protcal, per.fatper, per.carbper, per.protper}) {
        cells.push_back(std::to_string(value));
    }
    cells.push_back(diet::FormatWholeFrom10(points));
    // Cells are joined with tabs; SplitCells undoes this when the stored text is read back for
    // search results.
    std::string joined;
    for (const std::string& cell : cells) {
        if (!joined.empty()) joined += '\t';
        joined += cell;
    }
    return joined;
}

// Splits at every tab and keeps empty cells: "a\t\tb" gives "a", "", "b", and an empty text gives
// a single empty cell.
std::vector<std::string> SplitCells(const std::string& joined) {
    std::vector<std::string> cells;
    std::size_t at = 0;
    for (;;) {
        const std::size_t tab = joined.find('\t', at);
        cells.push_back(joined.substr(at, tab == std::string::npos ? std::string::npos : tab - at));
        if (tab == std::string::npos) break;
        at = tab + 1;
    }
    return cells;
}

// Only one to five characters are parsed, so from_chars stays far from int overflow; a trailing
// character makes ptr stop short, and a minus sign parses but fails the lower bound, each giving
// nullopt.
std::optional<int> RecipeNumber(const std::optional<std::string>& text) {
    if (!text || text->empty() || text->size() > 5) return std::nullopt;
    int n = 0;
    const auto [ptr, ec] = std::from_chars(text->data(), text->data() + text->size(), n);
    if (ec != std::errc() || ptr != text->data() + text->size() || n < 1 || n > kMaxRecipeId)
        return std::nullopt;
    return n;
}

}  // namespace

// The windows-1252 charset matches the HTML pages, and the appended newline ends the one-line
// reason.
HttpResponse TextResponse(int status, std::string reason) {
    HttpResponse r;
    r.status = status;
    r.contentType = "text/plain; charset=windows-1252";
    r.body = std::move(reason) + "\n";
    return r;
}

// The base path is derived by setBaseUrl, so construction and a later reset follow one rule.
ExchangeRoutes::ExchangeRoutes(RecipeStore& store, std::string baseUrl) : m_store(store) {
    setBaseUrl(std::move(baseUrl));
}

void ExchangeRoutes::setBaseUrl(std::string baseUrl) {
    m_baseUrl = std::move(baseUrl);
    m_basePath.clear();
    const std::size_t scheme = m_baseUrl.find("://");
    const std::size_t slash =
        scheme == std::string::npos ? std::string::npos : m_baseUrl.find('/', scheme + 3);
    if (slash != std::string::npos) m_basePath = Lower(m_baseUrl.substr(slash));
    while (!m_basePath.empty() && m_basePath.back() == '/') m_basePath.pop_back();
}

HttpResponse ExchangeRoutes::handle(const HttpRequest& request) {
    // Page names are matched in lowercase. The base path is stripped only when a slash follows it,
    // so with base "/exchange" the path "/Exchange/RecipeList.asp" becomes "/recipelist.asp",
    // while "/exchange" alone or "/exchangex/a" stays as is and gets 404.
    std::string path = Lower(request.path);
    if (!m_basePath.empty() && path.starts_with(m_basePath + "/")) path.erase(0, m_basePath.size());
    const bool get = request.method == "GET";
    auto onlyGet = [&]() {
        HttpResponse r = TextResponse(405, "use GET for this page");
        r.headers.emplace_back("Allow", "GET");
        return r;
    };
    // Every page but the upload answers only GET; any other method gets 405 with an Allow header
    // naming GET.
    if (path == "/recipelocation.html") return get ? location() : onlyGet();
    if (path == "/recipecats.asp") return get ? categories() : onlyGet();
    if (path == "/recipelist.asp") return get ? search(request.query) : onlyGet();
    if (path == "/recipedisplay.asp") return get ? display(request.query) : onlyGet();
    if (path == "/health") return get ? health() : onlyGet();
    if (path == "/recipeupload.asp") {
        if (request.method == "POST") return upload(request.body);
        HttpResponse r = TextResponse(405, "use POST to upload a recipe");
        r.headers.emplace_back("Allow", "POST");
        return r;
    }
    return TextResponse(404, "no such page");
}

HttpResponse ExchangeRoutes::location() {
    return Page(recipes::WriteLocationPage(m_baseUrl));
}

HttpResponse ExchangeRoutes::categories() {
    const auto names = m_store.categories();
    if (!names) return Unavailable();
    return Page(recipes::WriteCategoriesPage(*names));
}

HttpResponse ExchangeRoutes::search(const std::string& queryText) {
    const FormFields form(queryText);
    SearchQuery query;
    const std::string category = form.value("cat").value_or("all");
    // "all", "0" and an empty or missing cat all mean no category filter.
    if (category != "all" && category != "0" && !category.empty()) {
        query.category = m_store.canonicalCategory(category);
        // A category the store does not know gives an empty results table, not an error.
        if (query.category.empty()) return Page(recipes::WriteSearchResultsPage({ResultHeads(), {}}));
    }
    query.text = form.value("searchtext").value_or("");
    // The length is measured in bytes of the decoded text.
    if (query.text.size() > kMaxSearchText) return TextResponse(400, "searchtext is longer than 200");
    int words = 0;
    // One pass refuses control bytes, tab included, and counts a word at each non-space byte that
    // starts the text or follows a space, so "  pea  soup " counts 2.
    for (std::size_t i = 0; i < query.text.size(); ++i) {
        const auto u = static_cast<unsigned char>(query.text[i]);
        if (u < 32 || u == 127) return TextResponse(400, "searchtext holds a control character");
        if (query.text[i] != ' ' && (i == 0 || query.text[i - 1] == ' ')) ++words;
    }
    if (words > kMaxSearchWords) return TextResponse(400, "searchtext has more than 10 words");
    // Each place to search is on only when its field is exactly "yes"; a missing field leaves it
    // off.
    query.inTitle = form.value("searchtitle") == "yes";
    query.inDescription = form.value("searchdesc") == "yes";
    query.inIngredients = form.value("searchingred") == "yes";

    const auto found = m_store.search(query);
    if (!found) return Unavailable();
    recipes::TSearchResults results;
    results.heads = ResultHeads();
    results.rows.reserve(found->size());
    // The tab-joined cells stored with each recipe are split back into columns under ResultHeads.
    for (const FoundRecipe& f : *found) results.rows.push_back({f.id, f.name, SplitCells(f.cells)});
    return Page(recipes::WriteSearchResultsPage(results));
}

HttpResponse ExchangeRoutes::display(const std::string& queryText) {
    const FormFields form(queryText);
    const auto id = RecipeNumber(form.value("recipeid"));
    if (!id) return TextResponse(400, "recipeid must be a recipe number from 1 to 99999");
    // get reports a store failure through failed, which keeps a 503 apart from a recipe number
    // with no recipe, which gets 404.
    bool failed = false;
    const auto recipe = m_store.get(*id, &failed);
    if (failed) return Unavailable();
    if (!recipe) {
        HttpResponse r = TextResponse(404, "there is no recipe with that number");
        return r;
    }
    // Only display=full gives the whole recipe; any other or missing value gives the preview.
    if (form.value("display") == "full") return Page(recipes::WriteRecipePage(*recipe));
    return Page(recipes::WritePreviewPage(*recipe));
}

HttpResponse ExchangeRoutes::upload(const std::string& body) {
    const FormFields form(body);
    auto checked = CheckUpload(form);
    // CheckUpload yields either a refusal, sent back as 400 with its reason, or the checked
    // recipe.
    if (auto* refusal = std::get_if<UploadRefusal>(&checked)) return TextResponse(400, refusal->reason);
    UploadedRecipe& uploaded = std::get<UploadedRecipe>(checked);
    // A category of "0" or empty is stored as no category; any other is first put in the store's
    // canonical form.
    const std::string category = uploaded.category == "0" || uploaded.category.empty()
                                     ? std::string()
                                     : m_store.canonicalCategory(uploaded.category);
    std::string error;
    // The result cells are worked out once here, from the first line of the recipe, and stored
    // with it, so search only has to split them back.
    const auto id =
        m_store.add(uploaded.recipe, category, ResultCells(uploaded.recipe.lines.front()), &error);
    // Only the first line of the store's error goes into the reason, so the answer stays one line.
    if (!id) return TextResponse(503, "the recipe could not be stored: " + error.substr(0, error.find('\n')));
    // The new number appears both in the text and in an HTML comment that a program reading the
    // page can pick out.
    return Page("<html><body><p>Thank you. Your recipe was uploaded as number <b>" + std::to_string(*id) +
                "</b>.</p><!-- recipeid=" + std::to_string(*id) + " --></body></html>\n");
}

HttpResponse ExchangeRoutes::health() {
    // healthy() is asked on each request, so the answer reflects the store at that moment.
    if (!m_store.healthy()) return TextResponse(503, "database unavailable");
    return TextResponse(200, "ok");
}

}  // namespace zelko::exchange
