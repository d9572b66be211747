#!/usr/bin/env python3
"""Writes the two example recordings: receiver-like noise at known levels, 16-bit mono WAV.

sun-noise.wav: cold sky and sun in turn, 10 s each (cold, sun, cold, sun), the sun 7 dB up.
drift.wav:     the sun drifting through a still beam: a Gaussian 10 dB peak, 180 s wide at half
               power (a 0.68° beam with the 0.5° disc, in February), 360 s into a 720 s recording.

The files in this folder were made by it; run it again only to change them.
"""
import math
import random
import struct
import wave


def write(name, rate, levels_db):
    """levels_db: the noise power of each sample, in dB of full scale."""
    rng = random.Random(1296)
    with wave.open(name, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(rate)
        frames = bytearray()
        for level in levels_db:
            sigma = 32767 * 10 ** (level / 20)
            value = max(-32768, min(32767, round(rng.gauss(0, sigma))))
            frames += struct.pack("<h", value)
        out.writeframes(bytes(frames))


def sun_noise(rate=4000):
    stretch = 10 * rate
    return [(-30 if (i // stretch) % 2 == 0 else -23) for i in range(4 * stretch)]


def drift(rate=250, seconds=720, peak_s=360, width_s=180, baseline_db=-30, peak_db=10):
    sigma = width_s / (2 * math.sqrt(2 * math.log(2)))
    rise = 10 ** (peak_db / 10) - 1
    levels = []
    for i in range(seconds * rate):
        t = i / rate
        power = 1 + rise * math.exp(-((t - peak_s) ** 2) / (2 * sigma**2))
        levels.append(baseline_db + 10 * math.log10(power))
    return levels


if __name__ == "__main__":
    write("sun-noise.wav", 4000, sun_noise())
    write("drift.wav", 250, drift())
