// The pages of the exchange: each request of the program answered from the recipe store.
// Independent of sockets, so tests and the server share one path from request to response.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "exchange_server/http_request_reader.h"
#include "exchange_server/recipe_store.h"

namespace zelko::exchange {

struct HttpResponse {
    int status = 200;
    std::string contentType = "text/html; charset=windows-1252";
    std::string body;
    std::vector<std::pair<std::string, std::string>> headers;  // besides the framing ones
};

// A plain-text answer with a one-line reason.
HttpResponse TextResponse(int status, std::string reason);

class ExchangeRoutes {
  public:
    // baseUrl is what the location page names ("http://127.0.0.1:8642"); its path, if any, is
    // accepted in front of every page.
    ExchangeRoutes(RecipeStore& store, std::string baseUrl);

    HttpResponse handle(const HttpRequest& request);

    const std::string& baseUrl() const { return m_baseUrl; }
    void setBaseUrl(std::string baseUrl);

  private:
    HttpResponse location();
    HttpResponse categories();
    HttpResponse search(const std::string& query);
    HttpResponse display(const std::string& query);
    HttpResponse upload(const std::string& body);
    HttpResponse health();

    RecipeStore& m_store;
    std::string m_baseUrl;
    std::string m_basePath;
};

}  // namespace zelko::exchange
