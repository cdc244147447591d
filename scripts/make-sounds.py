#!/usr/bin/env python3
"""Writes the program's own short notification sounds into resources/Sounds/.

Each sound is synthesised here from sine tones with a soft attack and an exponential fade, so that
nothing is taken from anywhere else. 16-bit mono at 22050 Hz keeps every file under 30 KB.
Run it again after changing a sound; the output is the same on every machine.
"""
import math
import os
import struct
import wave

RATE = 22050
PEAK = 0.55 * 32767  # headroom, so chords of several partials never clip


def note(frequency, seconds, decay=6.0, partials=((1.0, 1.0),)):
    """A tone of the given length: partials are (multiple of the frequency, weight)."""
    count = int(RATE * seconds)
    attack = max(1, int(RATE * 0.004))  # 4 ms, so the start does not click
    weight = sum(w for _, w in partials)
    samples = []
    for i in range(count):
        t = i / RATE
        envelope = min(1.0, i / attack) * math.exp(-decay * t)
        value = sum(w * math.sin(2 * math.pi * frequency * m * t) for m, w in partials) / weight
        samples.append(value * envelope)
    return samples


def silence(seconds):
    return [0.0] * int(RATE * seconds)


def mixed(*tracks):
    """Tracks given as (start in seconds, samples) laid over one another."""
    length = max(int(start * RATE) + len(samples) for start, samples in tracks)
    out = [0.0] * length
    for start, samples in tracks:
        offset = int(start * RATE)
        for i, value in enumerate(samples):
            out[offset + i] += value
    top = max(1.0, max(abs(v) for v in out))
    return [v / top for v in out]


BELL = ((1.0, 1.0), (2.0, 0.35), (3.01, 0.12))

SOUNDS = {
    # Two rising bell notes: the batch is done.
    "Chime": lambda: mixed((0.0, note(784.0, 0.30, 7.0, BELL)), (0.14, note(1046.5, 0.40, 6.0, BELL))),
    # Three quick ascending notes of a major chord.
    "Arpeggio": lambda: mixed((0.0, note(523.3, 0.22, 9.0, BELL)), (0.09, note(659.3, 0.22, 9.0, BELL)),
                              (0.18, note(784.0, 0.36, 7.0, BELL))),
    # A short, dry click.
    "Click": lambda: mixed((0.0, note(1800.0, 0.05, 90.0, ((1.0, 1.0), (2.7, 0.5)))), (0.0, silence(0.2))),
    # A two-note tone, falling a fourth.
    "Two Tones": lambda: mixed((0.0, note(880.0, 0.18, 4.0)), (0.2, note(659.3, 0.28, 5.0))),
}


def write(path, samples):
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", int(round(v * PEAK))) for v in samples))


def main():
    folder = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "Sounds")
    os.makedirs(folder, exist_ok=True)
    for name, make in SOUNDS.items():
        write(os.path.join(folder, name + ".wav"), make())


if __name__ == "__main__":
    main()
