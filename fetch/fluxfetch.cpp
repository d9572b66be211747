// Sources in turn, then the kept copy.
#include "fetch/fluxfetch.h"

#include "fetch/keptcopy.h"

#include <algorithm>

// Whole units, rounded down: 5400 seconds give "1 時間", 47 hours stay in hours, and 172800 seconds
// give "2 日". A negative age, from a clock set back, shows as 0 minutes.
std::string ageText(long long seconds)
{
    if (seconds < 3600)
        return std::to_string(std::max(0LL, seconds / 60)) + " 分";
    if (seconds < 2 * 86400)
        return std::to_string(seconds / 3600) + " 時間";
    return std::to_string(seconds / 86400) + " 日";
}

FluxFetch fetchFlux(const std::vector<std::string> &addresses, const std::function<bool(const std::string &)> &usable,
                    const FluxFetchSettings &settings, DownloadControl *control, const DownloadProgress &progress)
{
    FluxFetch fetched;
    std::string reasons;
    if (!settings.offline) {
        for (const std::string &address : addresses) {
            if (address.empty())
                continue;
            DownloadResult result = download(address, settings.limits, progress, control);
            // A cancel ends everything: no further address is tried and no kept copy is offered.
            if (result.cancelled) {
                fetched.cancelled = true;
                return fetched;
            }
            // An answer of the wrong kind becomes a failure here, so it is neither kept nor
            // returned and the next address gets its turn.
            if (result.failure.empty() && !usable(result.body))
                result.failure = "太陽電波フラックスの一覧ではありません";
            if (result.failure.empty()) {
                // Kept before the body is moved out below; the other way round an emptied text
                // could be stored.
                if (!settings.keptFolder.empty())
                    keepCopy(settings.keptFolder, {address, settings.now, result.body});
                fetched.text = std::move(result.body);
                fetched.source = address;
                return fetched;
            }
            reasons += (reasons.empty() ? "" : "、") + address + " は" + result.failure;
        }
    }
    const std::optional<KeptCopy> kept
        = settings.keptFolder.empty() ? std::nullopt : newestKeptCopy(settings.keptFolder);
    // The kept copy must pass the same test as a download, since the folder may hold something
    // this caller can't read.
    if (kept && usable(kept->body)) {
        fetched.text = kept->body;
        fetched.source = kept->address;
        fetched.warning
            = (settings.offline ? std::string("ネットワークを使わず、") : std::string("ダウンロードできなかったので、"))
              + ageText(settings.now - kept->fetched) + "前に保存した一覧を使います（" + kept->address + "）";
        return fetched;
    }
    // reasons is empty only when there was no address to ask, so the text then says that instead.
    fetched.failure = settings.offline ? std::string("保存してある一覧がありません")
                                       : downloadFailureMessage(reasons.empty() ? "アドレスがありません" : reasons)
                                             + "。保存してある一覧もありません";
    return fetched;
}
