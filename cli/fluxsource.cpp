// The file read, or the fetch through the network outputs.
#include "cli/fluxsource.h"

#include "calc/fluxfeed.h"
#include "calc/textfile.h"
#include "fetch/keptcopy.h"
#include "settings/fluxaddresses.h"
#include "settings/settingslocation.h"

#include <chrono>

// Gets a flux list's text from a saved file, or through the network outputs from one address or
// the two configured ones. A file returns at once, without touching settings or network. Otherwise
// the kept-copy folder, the addresses and the current time are gathered first and handed to a
// single fetch, whose failure is thrown and whose warning becomes a note.
std::string fluxSourceText(CommandRun &run, const std::optional<std::string> &file,
                           const std::optional<std::string> &url)
{
    if (file) {
        FileText saved = readTextFile(*file, kMaxFluxListSize);
        if (saved.failure)
            throw Exception(*saved.failure);
        return std::move(saved.text);
    }
    std::string kept;
    try {
        kept = keptCopyFolder();
    } catch (const Exception &) {
        // No home folder: nothing kept, nothing lost.
    }
    std::vector<std::string> addresses;
    if (url) {
        addresses = {*url};
    } else {
        const FluxAddresses settings = readFluxAddresses(IniFile(settingsFilePath(kSettingsFileName)));
        addresses = {settings.feed, settings.list};
        if (!settings.notice.empty())
            run.notes.push_back(settings.notice);
    }
    using namespace std::chrono;
    const long long now = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    // The text is tried with readFluxSource, the parser the flux command uses afterwards, so a
    // list accepted here can be read there too.
    const FluxFetch fetched = run.outputs().network.fetchFlux(
        addresses, [](const std::string &text) { return std::holds_alternative<FluxFeed>(readFluxSource(text)); },
        {DownloadLimits{}, kept, run.isGiven("offline"), now});
    if (!fetched.failure.empty())
        throw Exception(fetched.failure);
    if (!fetched.warning.empty())
        run.notes.push_back(fetched.warning);
    return fetched.text;
}
