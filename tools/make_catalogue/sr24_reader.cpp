// Reading the SR24 food files with expat.
#include "tools/make_catalogue/sr24_reader.h"

#include <expat.h>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace zelko::tools {
namespace {

// The one object the expat callbacks share, handed to them as user data. The food is filled while
// parsing, and error records why parsing stopped.
struct ParseState {
    SrFood food;
    std::string fileName;
    // Counts the elements open now: 1 is the root and 2 its direct children. Anything deeper is
    // ignored.
    int depth = 0;
    bool sawRoot = false;
    std::string error;  // the first problem found; parsing stops there
    // Kept so that Fail can read the current line number and stop the parse from inside a
    // callback.
    XML_Parser parser = nullptr;
};

// expat passes attributes as a null-terminated array of name, value, name, value, so the walk
// steps by two. The first match wins, and an absent attribute gives nullptr.
const char* Attribute(const XML_Char** attrs, const char* name) {
    for (int i = 0; attrs[i]; i += 2) {
        if (std::strcmp(attrs[i], name) == 0) return attrs[i + 1];
    }
    return nullptr;
}

// The whole string must be a number: "0.85" passes, while "12abc", "1,5", an empty string, leading
// blanks or a leading '+' all fail. from_chars also ignores the locale.
bool ReadNumber(const char* text, double& value) {
    if (!text) return false;
    const char* end = text + std::strlen(text);
    const auto [ptr, ec] = std::from_chars(text, end, value);
    return ec == std::errc() && ptr == end;
}

// Only the first message is kept, with the line where expat stands. Stopping makes XML_Parse
// return an error, which ParseFoodXml reports through this message instead of expat's.
void Fail(ParseState& s, const std::string& message) {
    if (s.error.empty()) {
        s.error = message + " (line " + std::to_string(XML_GetCurrentLineNumber(s.parser)) + ")";
    }
    XML_StopParser(s.parser, XML_FALSE);
}

// Depth is raised before any check, and EndElement lowers it again, so children of <measure> or
// <nutrient> arrive at depth 3 and are skipped.
void XMLCALL StartElement(void* data, const XML_Char* element, const XML_Char** attrs) {
    auto& s = *static_cast<ParseState*>(data);
    ++s.depth;
    if (s.depth == 1) {
        if (std::strcmp(element, "food") != 0) return Fail(s, std::string("root element is <") + element + ">, not <food>");
        s.sawRoot = true;
        const char* uid = Attribute(attrs, "uid");
        const char* name = Attribute(attrs, "name");
        // uid must be non-empty, but name need only be present: name="" is accepted.
        if (!uid || !*uid) return Fail(s, "<food> has no uid");
        if (!name) return Fail(s, "<food> has no name");
        s.food.uid = uid;
        s.food.name = name;
        return;
    }
    if (s.depth != 2) return;
    if (std::strcmp(element, "measure") == 0) {
        SrMeasure m;
        const char* name = Attribute(attrs, "name");
        // A missing attribute reaches ReadNumber as nullptr and fails there. grams="0" is still
        // accepted here.
        if (!ReadNumber(Attribute(attrs, "amount"), m.amount) || !ReadNumber(Attribute(attrs, "grams"), m.grams) || !name) {
            return Fail(s, "<measure> needs a numeric amount, numeric grams and a name");
        }
        m.name = name;
        s.food.measures.push_back(std::move(m));
    } else if (std::strcmp(element, "nutrient") == 0) {
        double amount = 0;
        const char* name = Attribute(attrs, "name");
        // A nutrient's name must be non-empty. A repeated name is stored again, and Nutrient()
        // later finds only the first.
        if (!ReadNumber(Attribute(attrs, "amount"), amount) || !name || !*name) {
            return Fail(s, "<nutrient> needs a numeric amount and a name");
        }
        s.food.nutrients.emplace_back(name, amount);
    }
    // Other elements carry nothing the catalogue uses.
}

// Pairs with the increment in StartElement, so that the next sibling after </measure> is seen at
// depth 2 again.
void XMLCALL EndElement(void* data, const XML_Char*) { --static_cast<ParseState*>(data)->depth; }

// Matches exactly five leading characters that are digits and then ".xml", so "01001.xml" passes
// and "1001.xml" or "01001.xml.bak" do not.
bool IsFoodFileName(const std::string& name) {
    return name.size() == 9 && name.ends_with(".xml") &&
           std::all_of(name.begin(), name.begin() + 5, [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

// A linear search that returns the first entry of that name. The pointer points into nutrients and
// lasts only while that vector is unchanged.
const double* SrFood::Nutrient(std::string_view name) const {
    for (const auto& [n, amount] : nutrients) {
        if (n == name) return &amount;
    }
    return nullptr;
}

// The parser is owned by a unique_ptr so that it is freed on every throw below.
SrFood ParseFoodXml(std::string_view text, const std::string& fileName) {
    std::unique_ptr<std::remove_pointer_t<XML_Parser>, decltype(&XML_ParserFree)> parser(XML_ParserCreate("UTF-8"),
                                                                                      &XML_ParserFree);
    if (!parser) throw SourceError(fileName + ": cannot start the XML reader");
    ParseState state;
    state.fileName = fileName;
    state.parser = parser.get();
    XML_SetUserData(parser.get(), &state);
    XML_SetElementHandler(parser.get(), StartElement, EndElement);
    // The whole file goes through in one call, marked as the final chunk.
    const XML_Status status = XML_Parse(parser.get(), text.data(), static_cast<int>(text.size()), XML_TRUE);
    // Checked before the status, because Fail also makes the status an error. Otherwise a missing
    // uid would be reported as "not well-formed".
    if (!state.error.empty()) throw SourceError(fileName + ": " + state.error);
    if (status != XML_STATUS_OK) {
        throw SourceError(fileName + ": not well-formed XML: " + XML_ErrorString(XML_GetErrorCode(parser.get())) +
                          " (line " + std::to_string(XML_GetCurrentLineNumber(parser.get())) + ")");
    }
    if (!state.sawRoot) throw SourceError(fileName + ": no <food> element");
    return std::move(state.food);
}

std::vector<SrFood> ReadSr24Folder(const std::string& folder,
                                   const std::function<void(std::size_t, std::size_t)>& progress) {
    namespace fs = std::filesystem;
    // The error_code forms keep the filesystem calls from throwing. A failed directory_iterator
    // sets ec and yields no entries, which the check after the loop turns into a message.
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) throw SourceError("the SR24 folder " + folder + " does not exist");
    std::vector<std::string> files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (IsFoodFileName(name)) files.push_back(name);
    }
    if (ec) throw SourceError("the SR24 folder " + folder + " cannot be listed: " + ec.message());
    if (files.empty()) throw SourceError("the SR24 folder " + folder + " holds no food files (NNNNN.xml)");
    // Directory order is unspecified. The zero-padded names sort as their numbers do, which fixes
    // the order foods are numbered in.
    std::sort(files.begin(), files.end());

    std::vector<SrFood> foods;
    foods.reserve(files.size());
    std::string text;
    for (std::size_t i = 0; i < files.size(); ++i) {
        const std::string path = (fs::path(folder) / files[i]).string();
        // Binary mode passes the bytes unchanged, and expat decodes them as UTF-8 itself.
        std::ifstream in(path, std::ios::binary);
        if (!in) throw SourceError(path + ": cannot be read");
        std::ostringstream buffer;
        buffer << in.rdbuf();
        text = buffer.str();
        SrFood food = ParseFoodXml(text, path);
        // The uid must equal the file name's digits: 01001.xml must hold uid="01001".
        if (food.uid != files[i].substr(0, 5)) {
            throw SourceError(path + ": its uid \"" + food.uid + "\" does not match the file name");
        }
        foods.push_back(std::move(food));
        // Called once per file after it is parsed, with done counted from 1, so the last call is
        // (total, total).
        if (progress) progress(i + 1, files.size());
    }
    return foods;
}

}  // namespace zelko::tools
