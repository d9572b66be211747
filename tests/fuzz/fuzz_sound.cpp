// Any bytes as a sound file, through libsndfile's virtual I/O: a message, or readings of
// finite power, over the whole band and through a band by FFT, in bounded time and memory.
#include "audio/noisefile.h"
#include "fuzzcheck.h"

#include <cmath>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    for (const std::optional<AudioBand> band : {std::optional<AudioBand>(), std::optional(AudioBand{300, 2700})}) {
        const Outcome<NoiseRecording> read = readNoiseBytes(bytes, "sun.wav", 0.1, band);
        if (const auto *message = std::get_if<CheckMessage>(&read)) {
            FUZZ_CHECK(!message->text.empty());
            continue;
        }
        const NoiseRecording &recording = std::get<NoiseRecording>(read);
        FUZZ_CHECK(recording.readings.size() >= 2);
        for (const PowerReading &reading : recording.readings)
            FUZZ_CHECK(!std::isnan(reading.powerDb) && std::isfinite(reading.timeS));
    }
    return 0;
}
