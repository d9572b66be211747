// Web addresses from typed text, checked by libcurl's own URL parser.
#include "fetch/webaddress.h"

#include <curl/curl.h>

#include <cctype>
#include <memory>

namespace {

bool isLetter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isSchemeCharacter(char c)
{
    return isLetter(c) || isDigit(c) || c == '+' || c == '-' || c == '.';
}

// The length of the scheme that starts the address (a letter, then letters, digits, "+", "-",
// "."), up to its colon; none where a digit follows the colon: that is a host and its port
// ("localhost:8080").
std::optional<std::size_t> schemeLength(const std::string &address)
{
    if (address.empty() || !isLetter(address[0]))
        return std::nullopt;
    std::size_t n = 1;
    while (n < address.size() && isSchemeCharacter(address[n]))
        ++n;
    if (n == address.size() || address[n] != ':' || (n + 1 < address.size() && isDigit(address[n + 1])))
        return std::nullopt;
    return n;
}

} // namespace

std::optional<std::string> webAddress(const std::string &text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::nullopt;
    std::string address = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    if (const std::optional<std::size_t> length = schemeLength(address)) {
        std::string scheme = address.substr(0, *length);
        for (char &c : scheme)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        if ((scheme != "http" && scheme != "https") || address.compare(*length + 1, 2, "//") != 0)
            return std::nullopt;
    } else {
        address = "http://" + address;
    }
    // A host must follow: "http:///usr/bin/xterm" and "/usr/bin/xterm" are paths, no addresses.
    if (address.compare(address.find("//") + 2, 1, "/") == 0)
        return std::nullopt;
    // A blank inside an address is what a browser sends as %20.
    for (std::size_t at = address.find(' '); at != std::string::npos; at = address.find(' ', at))
        address.replace(at, 1, "%20");
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> url(curl_url(), curl_url_cleanup);
    if (curl_url_set(url.get(), CURLUPART_URL, address.c_str(), 0) != CURLUE_OK)
        return std::nullopt;
    char *host = nullptr;
    char *whole = nullptr;
    const bool hasHost = curl_url_get(url.get(), CURLUPART_HOST, &host, 0) == CURLUE_OK && host && *host;
    curl_free(host);
    if (!hasHost || curl_url_get(url.get(), CURLUPART_URL, &whole, 0) != CURLUE_OK)
        return std::nullopt;
    std::string normal = whole;
    curl_free(whole);
    return normal;
}

std::string redirectRefusal(const std::string &from, const std::string &next)
{
    // CURLINFO_REDIRECT_URL gives the next address whole, a relative one resolved.
    const auto schemeOf = [](const std::string &address) {
        std::string scheme = address.substr(0, address.find(':'));
        for (char &c : scheme)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return scheme;
    };
    const std::string scheme = schemeOf(next);
    if (scheme != "http" && scheme != "https")
        return "http でも https でもないアドレスへ転送されました";
    if (schemeOf(from) == "https" && scheme == "http")
        return "安全でないアドレス（https から http）へ転送されました";
    return "";
}
