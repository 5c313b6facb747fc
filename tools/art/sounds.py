"""Synthesises the game's sound effects and its looping tune (mono, 44.1 kHz, 16-bit).

Effects are short and start and end at silence; the tune's notes all die away before its end so
that the loop point is silent on both sides and never clicks, whatever padding the MP3 encoder adds.
"""
import subprocess
import wave
from pathlib import Path

import numpy as np

RATE = 44100
PEAK = 10 ** (-1.0 / 20)  # -1 dBFS: loud enough, never clipped


def seconds(n):
    return np.arange(int(RATE * n)) / RATE


def envelope(t, attack, decay):
    """A fast linear attack, then an exponential decay with time constant `decay`."""
    return np.minimum(1.0, t / attack) * np.exp(-t / decay)


def tone(freq, length, decay, partials=((1, 1.0),), attack=0.004):
    """A struck tone: sine partials (ratio, level), each decaying faster the higher it is."""
    t = seconds(length)
    out = np.zeros_like(t)
    for ratio, level in partials:
        out += level * np.sin(2 * np.pi * freq * ratio * t) * np.exp(-t * (ratio - 1) * 3)
    return out * envelope(t, attack, decay)


def sweep(f0, f1, length, decay):
    t = seconds(length)
    freq = f1 + (f0 - f1) * np.exp(-t / (length / 4))
    phase = 2 * np.pi * np.cumsum(freq) / RATE
    return np.sin(phase) * envelope(t, 0.002, decay)


def noise(length, decay, smooth, seed):
    """Noise softened by a one-pole low-pass (`smooth` 0..1, higher is darker)."""
    rng = np.random.default_rng(seed)
    raw = rng.uniform(-1, 1, int(RATE * length))
    out = np.empty_like(raw)
    acc = 0.0
    for i, x in enumerate(raw):
        acc = smooth * acc + (1 - smooth) * x
        out[i] = acc
    return out * envelope(seconds(length), 0.001, decay)


def fade(signal, fade_in=0.002, fade_out=0.01):
    n_in, n_out = int(RATE * fade_in), int(RATE * fade_out)
    signal = signal.copy()
    signal[:n_in] *= np.linspace(0, 1, n_in)
    signal[-n_out:] *= np.linspace(1, 0, n_out)
    return signal


def normalise(signal, peak=PEAK):
    return signal * (peak / np.max(np.abs(signal)))


def mixdown(length, parts):
    """parts: (start seconds, signal); signals past the end are cut."""
    out = np.zeros(int(RATE * length))
    for start, signal in parts:
        i = int(RATE * start)
        n = min(len(signal), len(out) - i)
        out[i:i + n] += signal[:n]
    return out


# ---- the effects ----

MARIMBA = ((1, 1.0), (3.9, 0.25), (9.2, 0.05))
BELL = ((1, 1.0), (2.76, 0.35), (5.4, 0.12))


def click():
    return fade(0.8 * tone(1750, 0.05, 0.008, ((1, 1), (2.3, 0.3)), 0.0005) + 0.25 * noise(0.05, 0.003, 0.3, 1))


def countdown():
    return fade(tone(880, 0.32, 0.09, MARIMBA) + 0.4 * tone(1760, 0.32, 0.05), fade_out=0.03)


def drop():
    return fade(sweep(620, 190, 0.17, 0.05) + 0.35 * noise(0.17, 0.006, 0.85, 2), fade_out=0.03)


def hints():
    notes = (1046.5, 1318.5, 1568.0, 2093.0)
    return fade(mixdown(0.75, [(i * 0.09, 0.6 * tone(f, 0.5, 0.16, BELL)) for i, f in enumerate(notes)]),
                fade_out=0.08)


def broken():
    # A gentler start than the other effects: MP3 coding smears a hard onset back into the start.
    return fade(0.9 * noise(0.3, 0.05, 0.55, 3) + 0.6 * sweep(900, 260, 0.3, 0.07), fade_in=0.008, fade_out=0.05)


# ---- the tune: 8 bars of 4/4 at 100 beats a minute ----

BPM = 100
BEAT = 60 / BPM


def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12)


# C, A minor, F, G twice; the melody walks the C major pentatonic over them.
CHORDS = [(48, 52, 55), (45, 48, 52), (41, 45, 48), (43, 47, 50)] * 2
MELODY = [  # (beat, midi note, beats held)
    (0, 72, 1), (1, 76, 1), (2, 79, 1.5), (3.5, 76, 0.5),
    (4, 74, 1), (5, 72, 1), (6, 69, 2),
    (8, 72, 1), (9, 74, 0.5), (9.5, 76, 0.5), (10, 77, 1.5), (11.5, 76, 0.5),
    (12, 74, 2), (14, 79, 1), (15, 74, 1),
    (16, 72, 1), (17, 76, 1), (18, 79, 1), (19, 81, 1),
    (20, 79, 1), (21, 76, 1), (22, 72, 2),
    (24, 69, 1), (25, 72, 1), (26, 77, 1), (27, 76, 1),
    (28, 74, 1.5), (29.5, 71, 0.5), (30, 72, 1.5),
]


def music():
    bars = len(CHORDS)
    length = bars * 4 * BEAT
    parts = []
    for beat, note, held in MELODY:
        parts.append((beat * BEAT, 0.34 * tone(midi(note), held * BEAT + 0.3, 0.22 + 0.12 * held, MARIMBA)))
    for bar, chord in enumerate(CHORDS):
        start = bar * 4 * BEAT
        parts.append((start, 0.42 * tone(midi(chord[0] - 12), 4 * BEAT, 0.7, ((1, 1), (2, 0.3)), 0.02)))
        for i, step in enumerate((0, 1, 2, 1, 0, 1, 2, 1)):
            parts.append((start + i * BEAT / 2, 0.13 * tone(midi(chord[step] + 12), BEAT, 0.16, BELL)))
        for i in range(8):
            parts.append((start + i * BEAT / 2, (0.05 if i % 2 else 0.08) * noise(0.08, 0.015, 0.2, 10 + i)))
    # Nothing rings past the loop: the last bar's notes are cut by the mixdown and faded out.
    return fade(mixdown(length, parts), fade_in=0.005, fade_out=0.35)


def write_wav(path, signal):
    pcm = np.round(np.clip(signal, -1, 1) * 32767).astype("<i2")
    with wave.open(str(path), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(pcm.tobytes())


def write_mp3(path, signal, work):
    source = Path(work) / (Path(path).stem + ".wav")
    write_wav(source, signal)
    subprocess.run(["lame", "--silent", "-m", "m", "-b", "128", "--noreplaygain", str(source), str(path)],
                   check=True)


SOUNDS = {"click.wav": click, "countdown.wav": countdown, "drop.wav": drop, "hints.wav": hints,
          "broken.mp3": broken, "music_bg.mp3": music}


def build(out_dir, work):
    out_dir.mkdir(parents=True, exist_ok=True)
    for name, make in SOUNDS.items():
        signal = normalise(make(), PEAK if name != "music_bg.mp3" else 0.7)
        path = out_dir / name
        if name.endswith(".mp3"):
            write_mp3(path, signal, work)
        else:
            write_wav(path, signal)
        print(f"   sound/{name}: {len(signal) / RATE:.2f} s")
