// Web addresses from typed text, checked by libcurl's own URL parser.
#include "fetch/webaddress.h"

#include <curl/curl.h>

#include <memory>
#include <regex>

std::optional<std::string> webAddress(const std::string &text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return std::nullopt;
    std::string address = text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    // A scheme, but not a host followed by its port ("localhost:8080").
    static const std::regex schemePrefix("^([A-Za-z][A-Za-z0-9+.-]*):(?![0-9])");
    std::smatch match;
    if (std::regex_search(address, match, schemePrefix)) {
        std::string scheme = match[1];
        for (char &c : scheme)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        if ((scheme != "http" && scheme != "https") || address.compare(match[0].length(), 2, "//") != 0)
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
