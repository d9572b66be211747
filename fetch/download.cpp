// Downloads on libcurl's multi interface, so that a cancel from another thread wakes the
// transfer at once, and redirects followed here, so that each is checked before it is taken.
#include "fetch/download.h"

#include "fetch/webaddress.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>
#include <string_view>

namespace {

using Clock = std::chrono::steady_clock;

// curl_global_init once for the program, before any thread starts a transfer.
void initialiseCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The lambda takes unsigned char because std::tolower is undefined for a negative char, which a
// byte above 127 can be.
std::string lower(std::string_view text)
{
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return out;
}

// What one request gathers while it runs.
struct Transfer
{
    const DownloadLimits &limits;
    const DownloadProgress &progress;
    std::string body;
    // Counts every header line of the request, interim responses included; reasonOf also reads it
    // to tell whether the server had begun to answer.
    std::size_t headerBytes = 0;
    std::string contentEncoding;
    bool headerTooLarge = false;
    bool bodyTooLarge = false;
};

// libcurl calls this once for each header line. Returning less than it was given makes libcurl
// abort with a plain write error, so the flag set first is what lets reasonOf name the real cause.
std::size_t onHeader(char *data, std::size_t size, std::size_t count, void *user)
{
    auto &transfer = *static_cast<Transfer *>(user);
    const std::size_t bytes = size * count;
    transfer.headerBytes += bytes;
    if (transfer.headerBytes > transfer.limits.headerCap) {
        transfer.headerTooLarge = true;
        return 0;
    }
    const std::string_view line(data, bytes);
    // Each response of a redirect or a 100 Continue starts its own header.
    if (line.rfind("HTTP/", 0) == 0)
        transfer.contentEncoding.clear();
    if (const std::size_t colon = line.find(':');
        colon != std::string_view::npos && lower(line.substr(0, colon)) == "content-encoding") {
        std::string value(line.substr(colon + 1));
        // A value of blanks alone ends up empty here, as erasing up to npos takes the whole
        // string; the trailing erase also takes the line's CR and LF.
        value.erase(0, value.find_first_not_of(" \t"));
        value.erase(value.find_last_not_of(" \t\r\n") + 1);
        transfer.contentEncoding = lower(value);
    }
    return bytes;
}

std::size_t onBody(char *data, std::size_t size, std::size_t count, void *user)
{
    auto &transfer = *static_cast<Transfer *>(user);
    const std::size_t bytes = size * count;
    // Checked before appending, so the body never grows past the cap: exactly bodyCap bytes pass,
    // one more aborts the transfer. This also catches a body whose length was not announced, which
    // CURLOPT_MAXFILESIZE_LARGE cannot refuse beforehand.
    if (transfer.body.size() + bytes > transfer.limits.bodyCap) {
        transfer.bodyTooLarge = true;
        return 0;
    }
    transfer.body.append(data, bytes);
    return bytes;
}

int onProgress(void *user, curl_off_t expected, curl_off_t received, curl_off_t, curl_off_t)
{
    const auto &transfer = *static_cast<Transfer *>(user);
    if (transfer.progress)
        transfer.progress(std::size_t(std::max<curl_off_t>(received, 0)),
                          std::size_t(std::max<curl_off_t>(expected, 0)));
    // Anything but 0 would abort the transfer; a cancel goes through DownloadControl instead.
    return 0;
}

// Whole mebibytes are told as MiB and the rest as KiB rounded down: 1048576 gives "1 MiB", 65536
// gives "64 KiB".
std::string sizeOf(std::size_t bytes)
{
    return bytes % (1024 * 1024) == 0 ? std::to_string(bytes / (1024 * 1024)) + " MiB"
                                      : std::to_string(bytes / 1024) + " KiB";
}

// The flags come before the code, because a transfer stopped by onHeader or onBody ends with a
// write error that would otherwise fall to the default text.
std::string reasonOf(CURLcode code, const Transfer &transfer, const DownloadLimits &limits)
{
    if (transfer.headerTooLarge)
        return "応答のヘッダーが大きすぎます（" + sizeOf(limits.headerCap) + " まで）";
    if (transfer.bodyTooLarge || code == CURLE_FILESIZE_EXCEEDED)
        return sizeOf(limits.bodyCap) + " を超えています";
    switch (code) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return "サーバーが見つかりません（ネットワークにつながっていますか）";
    case CURLE_COULDNT_CONNECT:
        return "サーバーに接続を拒否されました";
    case CURLE_OPERATION_TIMEDOUT:
        // Rounded up to whole seconds: 15000 ms gives 15, 1500 ms gives 2.
        return std::to_string((limits.deadline.count() + 999) / 1000) + " 秒たっても届きません";
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_CERTPROBLEM:
        return "安全な接続を確かめられません";
    case CURLE_BAD_CONTENT_ENCODING: {
        // A familiar or unnamed encoding means the data itself did not decode; any other is named
        // to the user, in the lower case onHeader stored.
        const std::string &encoding = transfer.contentEncoding;
        const bool known
            = encoding == "gzip" || encoding == "x-gzip" || encoding == "deflate" || encoding == "identity";
        return known || encoding.empty() ? "圧縮された応答を展開できません"
                                         : "応答の圧縮形式（" + encoding + "）を読めません";
    }
    case CURLE_PARTIAL_FILE:
        return "サーバーが途中で接続を切りました";
    case CURLE_GOT_NOTHING:
        return "サーバーが接続を切りました";
    case CURLE_UNSUPPORTED_PROTOCOL:
    case CURLE_WEIRD_SERVER_REPLY:
        return "サーバーの応答を HTTP として読めません";
    case CURLE_RECV_ERROR:
        // A response cut inside its chunks is a connection cut short.
        return transfer.headerBytes > 0 ? "サーバーが途中で接続を切りました" : "サーバーと通信できません";
    default:
        return "サーバーと通信できません";
    }
}

struct Easy
{
    CURL *handle = curl_easy_init();
    ~Easy() { curl_easy_cleanup(handle); }
};

struct Multi
{
    CURLM *handle = curl_multi_init();
    ~Multi() { curl_multi_cleanup(handle); }
};

} // namespace

// The multi handle a running download waits on, for a cancel to wake.
struct DownloadControl::Waker
{
    // Guards multi, so that cancel cannot wake a handle that download is about to destroy.
    std::mutex mutex;
    CURLM *multi = nullptr;
};

DownloadControl::DownloadControl() : waker_(std::make_unique<Waker>()) {}

// Defaulted here and not in the header, since unique_ptr needs the complete Waker to delete it.
DownloadControl::~DownloadControl() = default;

void DownloadControl::cancel()
{
    // Set before the lock is taken: if no handle is registered yet, download sees the flag before
    // it next waits. Nothing resets it, so a control once cancelled also ends any later download
    // given it.
    cancelled_ = true;
    const std::lock_guard lock(waker_->mutex);
    if (waker_->multi)
        curl_multi_wakeup(waker_->multi);
}

DownloadResult download(const std::string &address, const DownloadLimits &limits, const DownloadProgress &progress,
                        DownloadControl *control)
{
    initialiseCurl();
    DownloadResult result;
    std::optional<std::string> url = webAddress(address);
    if (!url) {
        result.failure = "http か https のアドレスではありません";
        return result;
    }
    // One end for the whole chain of redirects; each request gets only what is left. With 15000 ms
    // and 4000 ms spent on the first, the second gets about 11005 ms.
    const Clock::time_point end = Clock::now() + limits.deadline;
    for (int redirects = 0;; ++redirects) {
        // Fresh for each request, so a redirect's body and header count are dropped. Declared
        // before the handles, so that it outlives them, as they keep pointers to it.
        Transfer transfer{limits, progress, {}, 0, {}, false, false};
        Easy easy;
        Multi multi;
        CURL *h = easy.handle;
        // A few milliseconds past the deadline, so that libcurl's own clock never ends it before.
        const long remaining = long(std::max<std::int64_t>(
            1, std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count() + 5));
        curl_easy_setopt(h, CURLOPT_URL, url->c_str());
        curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "http,https");
        // Redirects come back as plain 3xx responses, for the loop below to check with
        // redirectRefusal before taking them.
        curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, remaining);
        curl_easy_setopt(h, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(h, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(limits.bodyCap));
        // Keeps libcurl from using signals for its timeouts, which is unsuitable in a program with
        // several threads.
        curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(h, CURLOPT_USERAGENT, "Zorvan/" ZORVAN_VERSION);
        curl_easy_setopt(h, CURLOPT_HEADERFUNCTION, onHeader);
        curl_easy_setopt(h, CURLOPT_HEADERDATA, &transfer);
        curl_easy_setopt(h, CURLOPT_WRITEFUNCTION, onBody);
        curl_easy_setopt(h, CURLOPT_WRITEDATA, &transfer);
        curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, onProgress);
        curl_easy_setopt(h, CURLOPT_XFERINFODATA, &transfer);
        // Without this libcurl never calls onProgress.
        curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
        curl_multi_add_handle(multi.handle, h);
        // Registered before the first look at cancelled(), so a cancel either finds the handle to
        // wake or has already set the flag the loop checks.
        if (control) {
            const std::lock_guard lock(control->waker_->mutex);
            control->waker_->multi = multi.handle;
        }
        CURLcode code = CURLE_OK;
        for (int running = 1; running;) {
            if (control && control->cancelled())
                break;
            curl_multi_perform(multi.handle, &running);
            if (!running)
                break;
            // Waits for socket activity, a libcurl timer or a wakeup, at most a second. A wakeup
            // sent between the check above and this call is not lost: it makes the poll return at
            // once.
            curl_multi_poll(multi.handle, nullptr, 0, 1000, nullptr);
        }
        int queued = 0;
        // The multi interface reports a transfer's result only through these messages, and they
        // must be read before the easy handle is removed.
        while (CURLMsg *message = curl_multi_info_read(multi.handle, &queued)) {
            if (message->msg == CURLMSG_DONE)
                code = message->data.result;
        }
        // Cleared under the lock before multi is destroyed at the end of this pass; a cancel in
        // progress finishes its wakeup first, and a later one finds null.
        if (control) {
            const std::lock_guard lock(control->waker_->mutex);
            control->waker_->multi = nullptr;
        }
        curl_multi_remove_handle(multi.handle, h);
        // Comes before the code is looked at, because a loop left by a cancel may have no result
        // and code would still read CURLE_OK. A cancel also wins over a transfer that has just
        // completed.
        if (control && control->cancelled()) {
            result.cancelled = true;
            return result;
        }
        if (code != CURLE_OK) {
            // A header line longer than libcurl takes is refused as it runs out of room for it.
            transfer.headerTooLarge = transfer.headerTooLarge || (code == CURLE_OUT_OF_MEMORY && transfer.body.empty());
            result.failure = reasonOf(code, transfer, limits);
            return result;
        }
        long status = 0;
        curl_easy_getinfo(h, CURLINFO_RESPONSE_CODE, &status);
        if (status >= 300 && status < 400) {
            char *location = nullptr;
            curl_easy_getinfo(h, CURLINFO_REDIRECT_URL, &location);
            // Copied, since libcurl owns the string and frees it with the handle, which goes
            // before the next request.
            const std::string next = location ? location : "";
            if (next.empty()) {
                result.failure = "転送先のアドレスがありません（HTTP " + std::to_string(status) + "）";
            } else if (const std::string refusal = redirectRefusal(*url, next); !refusal.empty()) {
                result.failure = refusal;
            } else if (redirects + 1 > limits.maxRedirects) {
                result.failure = "転送が多すぎます（" + std::to_string(limits.maxRedirects) + " 回まで）";
            } else if (!(url = webAddress(next))) {
                result.failure = "転送先のアドレスがありません（HTTP " + std::to_string(status) + "）";
            }
            if (!result.failure.empty())
                return result;
            // The next pass requests the new url with new handles. With maxRedirects at 5, the
            // fifth redirect is followed (4 + 1 is not above 5) and the sixth is refused.
            continue;
        }
        if (status == 404)
            result.failure = "ファイルが見つかりません（HTTP 404）";
        else if (status >= 400)
            result.failure = "サーバーがエラーを返しました（HTTP " + std::to_string(status) + "）";
        else if (status < 200)
            result.failure = "サーバーの応答を HTTP として読めません";
        else
            result.body = std::move(transfer.body);
        return result;
    }
}

std::string downloadFailureMessage(const std::string &reason)
{
    return "一覧をダウンロードできませんでした: " + reason;
}
