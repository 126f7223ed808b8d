// Synthesises the game's sound effects as 22050 Hz mono 16-bit WAV files, so every clip
// we ship is our own. Usage: quillmar_gen_sounds OUTPUT_FOLDER [--force]
// Existing files are kept unless --force is given. The output is the same on every run
// (the noise comes from a fixed-seed generator), so regenerating never changes a file.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979323846;

using Samples = std::vector<double>;

// A fixed-seed noise source: the clips come out identical on every run.
struct Noise {
    std::uint32_t state = 0x9e3779b9u;
    double operator()() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return static_cast<double>(state) / 2147483647.5 - 1.0;
    }
};

Samples Silence(double seconds) { return Samples(static_cast<size_t>(seconds * kRate), 0.0); }

double Time(size_t i) { return static_cast<double>(i) / kRate; }

// Adds `src` into `dst` starting at `at` seconds, growing `dst` as needed.
void Mix(Samples& dst, const Samples& src, double at, double gain = 1.0) {
    const size_t off = static_cast<size_t>(at * kRate);
    if (dst.size() < off + src.size()) dst.resize(off + src.size(), 0.0);
    for (size_t i = 0; i < src.size(); ++i) dst[off + i] += src[i] * gain;
}

// A tone with a few harmonics, an attack and an exponential decay.
Samples Tone(double freq, double seconds, double decay, const std::vector<double>& harmonics, double attack = 0.005) {
    Samples s = Silence(seconds);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = Time(i);
        double v = 0;
        for (size_t h = 0; h < harmonics.size(); ++h) v += harmonics[h] * std::sin(2 * kPi * freq * (h + 1) * t);
        const double env = std::min(1.0, t / attack) * std::exp(-t * decay);
        s[i] = v * env;
    }
    return s;
}

// One-pole low-pass and high-pass filters.
void LowPass(Samples& s, double cutoff) {
    const double a = 1 - std::exp(-2 * kPi * cutoff / kRate);
    double y = 0;
    for (double& x : s) x = y += a * (x - y);
}
void HighPass(Samples& s, double cutoff) {
    const double a = std::exp(-2 * kPi * cutoff / kRate);
    double prevX = 0, y = 0;
    for (double& x : s) {
        y = a * (y + x - prevX);
        prevX = x;
        x = y;
    }
}

void Normalize(Samples& s, double peak) {
    double m = 0;
    for (double v : s) m = std::max(m, std::abs(v));
    if (m > 0)
        for (double& v : s) v *= peak / m;
    // A short fade at both ends keeps the speaker from clicking.
    const size_t fade = std::min<size_t>(s.size() / 2, 64);
    for (size_t i = 0; i < fade; ++i) {
        const double k = static_cast<double>(i) / fade;
        s[i] *= k;
        s[s.size() - 1 - i] *= k;
    }
}

Samples Button() {
    Noise n;
    Samples s = Tone(1850, 0.07, 70, {1, 0.25});
    Samples tick = Silence(0.006);
    for (size_t i = 0; i < tick.size(); ++i) tick[i] = n() * (1 - static_cast<double>(i) / tick.size());
    HighPass(tick, 2000);
    Mix(s, tick, 0, 0.8);
    Mix(s, Tone(920, 0.05, 90, {1}), 0, 0.35);
    return s;
}

Samples DiceFire() {
    // A whoosh: noise through a filter that opens and closes as the die flies past.
    Noise n;
    Samples s = Silence(0.38);
    double low = 0, band = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = Time(i) / 0.38;
        const double cutoff = 300 + 2600 * std::sin(kPi * t);
        const double f = 2 * std::sin(kPi * cutoff / kRate);
        // A state-variable filter's band output gives the airy hiss.
        const double high = n() - low - 0.6 * band;
        band += f * high;
        low += f * band;
        const double env = std::pow(std::sin(kPi * std::min(1.0, t * 1.15)), 1.5);
        s[i] = band * env;
    }
    return s;
}

Samples DiceMove() {
    // A wooden knock: two quickly damped body modes and a short contact click.
    Noise n;
    Samples s = Tone(540, 0.13, 45, {1, 0.15});
    Mix(s, Tone(1210, 0.1, 70, {1}), 0, 0.45);
    Mix(s, Tone(230, 0.12, 35, {1}), 0, 0.5);
    Samples click = Silence(0.004);
    for (double& v : click) v = n();
    LowPass(click, 3500);
    Mix(s, click, 0, 0.6);
    return s;
}

Samples DiceEnd() {
    // A soft thud as the die settles, then a bright chime: units are on their way.
    Samples s = Silence(0.9);
    Samples thud = Silence(0.16);
    for (size_t i = 0; i < thud.size(); ++i) {
        const double t = Time(i);
        const double f = 140 * std::exp(-t * 9) + 60;
        thud[i] = std::sin(2 * kPi * f * t) * std::exp(-t * 22);
    }
    Mix(s, thud, 0, 1.0);
    const double bell[] = {1318.5, 1975.5};  // E6 then B6
    Mix(s, Tone(bell[0], 0.7, 6, {1, 0.0, 0.25, 0.0, 0.1}), 0.06, 0.45);
    Mix(s, Tone(bell[1], 0.6, 7, {1, 0.0, 0.2}), 0.14, 0.35);
    return s;
}

Samples EnemyOver() {
    // A pop: a quick downward pitch sweep with a breath of noise.
    Noise n;
    Samples s = Silence(0.16);
    double phase = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = Time(i);
        const double f = 180 + 900 * std::exp(-t * 35);
        phase += 2 * kPi * f / kRate;
        const double env = std::min(1.0, t / 0.003) * std::exp(-t * 28);
        s[i] = (std::sin(phase) + 0.15 * n()) * env;
    }
    return s;
}

Samples Fracture() {
    // Glass: a bright noise burst and a shower of tiny high tinkles falling away.
    Noise n;
    Samples s = Silence(0.8);
    Samples burst = Silence(0.25);
    for (size_t i = 0; i < burst.size(); ++i) burst[i] = n() * std::exp(-Time(i) * 18);
    HighPass(burst, 2500);
    Mix(s, burst, 0, 1.0);
    for (int k = 0; k < 22; ++k) {
        const double at = 0.01 + 0.5 * std::pow((n() + 1) * 0.5, 1.7);
        const double f = 2800 + 3800 * (n() + 1) * 0.5;
        Mix(s, Tone(f, 0.12, 40 + 30 * (n() + 1), {1, 0.3}), at, 0.25 * (1 - at));
    }
    return s;
}

double Note(int semitonesFromA4) { return 440.0 * std::pow(2.0, semitonesFromA4 / 12.0); }

Samples GameSuccess() {
    // A rising major arpeggio, C5 E5 G5 C6, that ends on a held chord.
    Samples s = Silence(1.4);
    const std::vector<double> brass{1, 0.5, 0.33, 0.2, 0.12};
    const int notes[] = {3, 7, 10, 15};
    for (int i = 0; i < 4; ++i) Mix(s, Tone(Note(notes[i]), 0.3, 9, brass, 0.01), 0.12 * i, 0.5);
    for (int n : {3, 7, 10, 15}) Mix(s, Tone(Note(n), 0.95, 2.6, brass, 0.02), 0.5, 0.28);
    LowPass(s, 5000);
    return s;
}

Samples GameOver() {
    // A slow falling minor arpeggio, G4 Eb4 C4, sinking to a low B3.
    Samples s = Silence(1.6);
    const std::vector<double> soft{1, 0.0, 0.11, 0.0, 0.04};  // a triangle-like tone
    const int notes[] = {-2, -6, -9, -10};
    const double lengths[] = {0.35, 0.35, 0.35, 0.9};
    for (int i = 0; i < 4; ++i) {
        Samples t = Tone(Note(notes[i]), lengths[i], i == 3 ? 2.5 : 5, soft, 0.02);
        // A little downward bend on the last note.
        if (i == 3) {
            Samples bent = Silence(lengths[i]);
            double phase = 0;
            for (size_t k = 0; k < bent.size(); ++k) {
                const double tt = Time(k);
                const double f = Note(notes[i]) * (1 - 0.03 * tt);
                phase += 2 * kPi * f / kRate;
                bent[k] = (std::sin(phase) + 0.11 * std::sin(3 * phase)) * std::min(1.0, tt / 0.02) * std::exp(-tt * 2.5);
            }
            t = bent;
        }
        Mix(s, t, 0.3 * i, 0.6);
    }
    return s;
}

bool WriteWav(const std::filesystem::path& file, const Samples& s) {
    std::ofstream out(file, std::ios::binary);
    if (!out) return false;
    auto u32 = [&](std::uint32_t v) {
        const char b[4] = {static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                           static_cast<char>(v >> 24)};
        out.write(b, 4);
    };
    auto u16 = [&](std::uint16_t v) {
        const char b[2] = {static_cast<char>(v), static_cast<char>(v >> 8)};
        out.write(b, 2);
    };
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(s.size() * 2);
    out.write("RIFF", 4);
    u32(36 + dataBytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(kRate);
    u32(kRate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataBytes);
    for (double v : s) {
        const double c = std::clamp(v, -1.0, 1.0);
        u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(c * 32767))));
    }
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [--force]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    const bool force = argc > 2 && std::string(argv[2]) == "--force";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        std::fprintf(stderr, "gen_sounds: cannot make %s: %s\n", dir.string().c_str(), ec.message().c_str());
        return 1;
    }
    const std::pair<const char*, std::function<Samples()>> clips[] = {
        {"Button", Button},       {"DiceFire", DiceFire},   {"DiceMove", DiceMove},       {"DiceEnd", DiceEnd},
        {"EnemyOver", EnemyOver}, {"Fracture", Fracture},   {"GameSuccess", GameSuccess}, {"GameOver", GameOver},
    };
    int written = 0;
    for (const auto& [name, make] : clips) {
        const std::filesystem::path file = dir / (std::string(name) + ".wav");
        if (!force && std::filesystem::exists(file, ec)) continue;
        Samples s = make();
        Normalize(s, 0.8);
        if (!WriteWav(file, s)) {
            std::fprintf(stderr, "gen_sounds: cannot write %s\n", file.string().c_str());
            return 1;
        }
        ++written;
    }
    std::printf("gen_sounds: %d clip(s) written to %s\n", written, dir.string().c_str());
    return 0;
}
