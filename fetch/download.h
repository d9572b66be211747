// One download on libcurl: http or https only (redirects too, never from https to http), one
// deadline for the whole of it, caps on the header and the (decoded) body, the system's CA
// store and the proxy environment; it blocks its caller's thread and can be cancelled from any
// other at once.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>

struct DownloadLimits
{
    std::chrono::milliseconds deadline{15000};
    std::size_t bodyCap = 1024 * 1024;
    std::size_t headerCap = 64 * 1024;
    int maxRedirects = 5;
};

struct DownloadResult
{
    std::string body;
    std::string failure; // why it failed, in Japanese; empty on success
    bool cancelled = false;
};

// Told of the bytes of the body received and expected (0 when unknown).
using DownloadProgress = std::function<void(std::size_t received, std::size_t expected)>;

// What another thread uses to stop a running download.
class DownloadControl
{
public:
    DownloadControl();
    ~DownloadControl();
    DownloadControl(const DownloadControl &) = delete;
    DownloadControl &operator=(const DownloadControl &) = delete;

    // The download ends as soon as it sees it, cancelled; safe from any thread, at any time.
    void cancel();
    bool cancelled() const { return cancelled_; }

private:
    friend DownloadResult download(const std::string &, const DownloadLimits &, const DownloadProgress &,
                                   DownloadControl *);
    struct Waker;
    std::atomic<bool> cancelled_{false};
    std::unique_ptr<Waker> waker_;
};

// The body at the typed address (blanks around it taken away, http assumed without a scheme).
DownloadResult download(const std::string &address, const DownloadLimits &limits = {},
                        const DownloadProgress &progress = {}, DownloadControl *control = nullptr);

// What both faces tell the user of a failed download, with its reason.
std::string downloadFailureMessage(const std::string &reason);
