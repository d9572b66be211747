// Sources in turn, then the kept copy.
#include "fetch/fluxfetch.h"

#include "fetch/keptcopy.h"

#include <algorithm>

// Rounds down: 90 gives "1 分", 7200 gives "2 時間", and hours go on to 47 before 172800 gives "2 日".
// fetchFlux negates the age of a copy dated ahead before passing it.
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
        // The order of the addresses is the order of preference: the first usable answer ends the
        // search, and the later ones are not asked.
        for (const std::string &address : addresses) {
            if (address.empty())
                continue;
            DownloadResult result = download(address, settings.limits, progress, control);
            // A cancel returns at once, without trying the next address or falling back to the
            // kept copy.
            if (result.cancelled) {
                fetched.cancelled = true;
                return fetched;
            }
            if (result.failure.empty() && !usable(result.body))
                result.failure = "太陽電波フラックスの一覧ではありません";
            if (result.failure.empty()) {
                if (!settings.keptFolder.empty()) {
                    // Failing to keep the copy only adds a warning, as the download itself is
                    // good. This has to come before the body is moved into fetched.text.
                    if (const std::optional<std::string> unkept
                        = keepCopy(settings.keptFolder, {address, settings.now, result.body}))
                        fetched.warning = "ダウンロードした一覧を保存できません（" + *unkept
                                          + "）。サービスに届かないときに使う控えはこの一覧ではありません";
                }
                fetched.text = std::move(result.body);
                fetched.source = address;
                return fetched;
            }
            // Every address that failed is listed with its own reason; empty ones were skipped, so
            // reasons stays empty if there were no others.
            reasons += (reasons.empty() ? "" : "、") + address + " は" + result.failure;
        }
    }
    const KeptCopies kept = settings.keptFolder.empty() ? KeptCopies{} : keptCopies(settings.keptFolder);
    // The body is tested again, because the folder may hold a copy that this caller cannot read.
    if (kept.newest && usable(kept.newest->body)) {
        const long long age = settings.now - kept.newest->fetched;
        fetched.text = kept.newest->body;
        fetched.source = kept.newest->address;
        // A copy dated after now was kept by a clock that ran ahead, or this one runs behind.
        fetched.warning
            = (settings.offline ? std::string("ネットワークを使わず、") : std::string("ダウンロードできなかったので、"))
              + (age >= 0 ? ageText(age) + "前に保存した一覧を使います（"
                          : "この時計より " + ageText(-age) + "先の日時に保存された一覧を使います（")
              + kept.newest->address + "）" + (age >= 0 ? "" : "。時計を確かめてください");
        return fetched;
    }
    // A copy that is there but no longer reads is damaged, not missing.
    const bool damaged = kept.damaged > 0 || kept.newest;
    const std::string none = damaged ? "保存してある一覧は壊れています" : "保存してある一覧がありません";
    // Offline, the state of the kept copies is the whole reason; otherwise it follows the reasons
    // of the downloads.
    fetched.failure = settings.offline
                          ? none
                          : downloadFailureMessage(reasons.empty() ? "アドレスがありません" : reasons)
                                + (damaged ? "。保存してある一覧は壊れています" : "。保存してある一覧もありません");
    return fetched;
}
