// Fuzzes what the exchange server reads from the network: any bytes, fed to the request
// reader in two pieces, give requests or a refusal with an HTTP status, never a body beyond the
// limit; each request's body taken as an upload form is accepted only as a recipe that fits
// the tables it will be downloaded into.
// Input: byte 0 chooses where the bytes are split; the rest is the stream.
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "exchange_server/form_fields.h"
#include "exchange_server/http_request_reader.h"
#include "exchange_server/upload_check.h"
#include "recipes/exchange_pages.h"

using namespace zelko::exchange;

namespace {

void Check(bool condition) {
    if (!condition) __builtin_trap();
}

void CheckUploadOf(const std::string& body) {
    const auto checked = CheckUpload(FormFields(body));
    if (const auto* ok = std::get_if<UploadedRecipe>(&checked)) {
        const auto& r = ok->recipe;
        Check(!r.name.empty() && r.name.size() <= zelko::recipes::kNameWidth);
        Check(r.servings >= 1 && r.servings <= 12 && !r.lines.empty() && r.lines[0].sort_order == 0);
        // What was accepted is written on the recipe page and read back by the program.
        Check(zelko::recipes::ReadRecipePage(zelko::recipes::WriteRecipePage(r)).has_value());
    } else {
        Check(!std::get<UploadRefusal>(checked).reason.empty());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string stream(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::size_t split = stream.empty() ? 0 : data[0] % (stream.size() + 1);
    HttpLimits limits;
    limits.maxBody = 64 * 1024;
    HttpRequestReader reader(limits);
    for (const std::string& piece : {stream.substr(0, split), stream.substr(split)}) {
        auto state = reader.feed(piece);
        while (state == HttpRequestReader::State::kHeadReady ||
               state == HttpRequestReader::State::kComplete) {
            if (state == HttpRequestReader::State::kComplete) {
                const HttpRequest request = reader.take();
                Check(request.body.size() <= limits.maxBody && request.path.size() <= limits.maxTarget);
                CheckUploadOf(request.body);
            }
            state = reader.advance();
        }
        if (state == HttpRequestReader::State::kError) {
            Check(reader.status() >= 400 && reader.status() < 600);
            break;
        }
    }
    CheckUploadOf(stream);
    return 0;
}
