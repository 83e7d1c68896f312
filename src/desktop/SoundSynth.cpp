/*
 * Turns JSON recipes into 16-bit samples, for single effects and for looped music. Render parses a
 * recipe's layers, adds them into one float buffer, bends the sum through tanh and scales it to
 * the recipe's volume. RenderMusic plays note patterns with instruments that are themselves
 * recipes for Render, and finishes its mix the same way. An unusable recipe throws, and
 * RegisterAll catches that per sound, so one bad entry costs only itself.
 */
#include "desktop/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "engine/audio/Audio.h"
#include "engine/base/JsonFile.h"
#include "engine/base/Log.h"
#include "engine/base/Math.h"
#include "engine/base/Paths.h"

namespace {

// Times are in seconds and pitches in Hz; a lowpass of 0 leaves the filter out. The -1 end values
// are placeholders: ParseLayer puts the start value there when the key is missing, which means no
// sweep.
struct Layer {
    enum class Wave { Sine, Square, Saw, Triangle, Noise } wave = Wave::Sine;
    float freq = 440, freqEnd = -1;
    float delay = 0, duration = 0.2f, attack = 0.005f, decay = 10;
    float volume = 1;
    float lowpass = 0, lowpassEnd = -1;
    float vibratoRate = 0, vibratoDepth = 0;
};

// A missing key takes the default; a value of another type throws with its full path, such as
// "hit.layers[0].freq must be a number".
float Number(const eng::Json& j, const char* key, float def, const std::string& where) {
    if (!j.contains(key)) return def;
    if (!j[key].is_number()) throw std::invalid_argument(where + "." + key + " must be a number");
    return j[key].get<float>();
}

Layer ParseLayer(const eng::Json& j, const std::string& where) {
    if (!j.is_object()) throw std::invalid_argument(where + " must be an object");
    Layer l;
    std::string w = j.value("wave", std::string("sine"));
    if (w == "sine")
        l.wave = Layer::Wave::Sine;
    else if (w == "square")
        l.wave = Layer::Wave::Square;
    else if (w == "saw")
        l.wave = Layer::Wave::Saw;
    else if (w == "triangle")
        l.wave = Layer::Wave::Triangle;
    else if (w == "noise")
        l.wave = Layer::Wave::Noise;
    else
        throw std::invalid_argument(where + ".wave: unknown wave '" + w + "'");
    l.freq = Number(j, "freq", l.freq, where);
    // Read after freq, so that a layer without freqEnd holds its own pitch.
    l.freqEnd = Number(j, "freqEnd", l.freq, where);
    l.delay = Number(j, "delay", 0, where);
    l.duration = Number(j, "duration", l.duration, where);
    l.attack = Number(j, "attack", l.attack, where);
    l.decay = Number(j, "decay", l.decay, where);
    l.volume = Number(j, "volume", 1, where);
    l.lowpass = Number(j, "lowpass", 0, where);
    l.lowpassEnd = Number(j, "lowpassEnd", l.lowpass, where);
    l.vibratoRate = Number(j, "vibratoRate", 0, where);
    l.vibratoDepth = Number(j, "vibratoDepth", 0, where);
    if (!(l.duration > 0 && l.duration <= 10))
        throw std::invalid_argument(where + ".duration must be in (0, 10] s");
    // Render raises freqEnd / freq to a fractional power, which needs both above zero.
    if (l.freq <= 0 || l.freqEnd <= 0) throw std::invalid_argument(where + ".freq must be positive");
    if (l.delay < 0 || l.attack < 0 || l.decay < 0)
        throw std::invalid_argument(where + ": times must not be negative");
    return l;
}

// One period of a sine, looked up: the synthesis runs at start-up, where every millisecond counts.
float Sine(float phase) {
    // Built once, on the first call. The 4097th entry closes the period, so interpolation in the
    // last cell still has a right neighbour, and the mask turns a phase of exactly 1 into entry 0.
    // The phase must not be negative, as it is cast to an unsigned index.
    static const std::vector<float> table = [] {
        std::vector<float> t(4097);
        for (size_t i = 0; i < t.size(); ++i) t[i] = std::sin(2 * eng::kPi * static_cast<float>(i) / 4096.f);
        return t;
    }();
    float x = phase * 4096.f;
    size_t i = static_cast<size_t>(x);
    float f = x - static_cast<float>(i);
    return table[i & 4095] + (table[(i & 4095) + 1] - table[i & 4095]) * f;
}

// xorshift32: cheap, and the same noise for the same seed.
std::uint32_t Next(std::uint32_t& s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}

}  // namespace

std::vector<std::int16_t> SoundSynth::Render(const std::string& name, const eng::Json& recipe, int rate) {
    if (!recipe.is_object() || !recipe.contains("layers") || !recipe["layers"].is_array() ||
        recipe["layers"].empty())
        throw std::invalid_argument(name + ".layers must be a non-empty list");
    std::vector<Layer> layers;
    for (size_t i = 0; i < recipe["layers"].size(); ++i)
        layers.push_back(ParseLayer(recipe["layers"][i], name + ".layers[" + std::to_string(i) + "]"));
    float total = 0;
    for (const auto& l : layers) total = std::max(total, l.delay + l.duration);
    // Rounded up, while starts and lengths are cut down: a delay of 0.5 s and a duration of 0.25 s
    // at 22050 Hz make 16538 samples, with the layer starting at 11025 and running for 5512.
    const size_t n = static_cast<size_t>(std::ceil(total * static_cast<float>(rate)));
    std::vector<float> mix(n, 0.f);
    std::uint32_t seed = 2166136261u;
    // The cast gives the same hash whether char is signed or not. All layers share this state, so
    // a second noise layer continues the sequence instead of repeating the first.
    for (char c : name) seed = (seed ^ static_cast<unsigned char>(c)) * 16777619u;
    // From zero, xorshift returns zero for ever, which would be a constant -1 instead of noise.
    if (seed == 0) seed = 1;
    const float dt = 1.f / static_cast<float>(rate);
    for (const auto& l : layers) {
        size_t start = static_cast<size_t>(l.delay * static_cast<float>(rate));
        size_t len = static_cast<size_t>(l.duration * static_cast<float>(rate));
        double phase = 0;
        float lp = 0;
        // Sweeps and the decay as per-sample factors: pow and exp once per layer, not once per sample.
        const double fStep =
            std::pow(static_cast<double>(l.freqEnd) / l.freq, 1.0 / std::max<size_t>(len, 1));
        // The lower bound of 1 keeps the ratio positive when the recipe's end value is 0 or less.
        const double cStep =
            l.lowpass > 0 ? std::pow(std::max(l.lowpassEnd, 1.f) / l.lowpass, 1.0 / std::max<size_t>(len, 1))
                          : 1;
        // The level falls by a factor of e every 1 / decay seconds: with the default 10, to about
        // 0.37 after 0.1 s.
        const double decayStep = std::exp(-static_cast<double>(l.decay) * dt);
        double f = l.freq, cutoff = l.lowpass, env = 1;
        float a = 0;
        // The second test keeps the writes inside the buffer, however the float products above
        // were rounded.
        for (size_t i = 0; i < len && start + i < n; ++i) {
            float t = static_cast<float>(i) * dt;
            double fi = f;
            if (l.vibratoRate > 0) {
                float vp = l.vibratoRate * t;
                // Bends a copy of the pitch, so the sweep in f goes on undisturbed; a depth of
                // 0.02 swings it 2% either way.
                fi *= 1 + l.vibratoDepth * Sine(vp - std::floor(vp));
            }
            // Summing the phase, rather than computing it from t, keeps the wave unbroken while
            // the pitch changes. The wrap hands the shapes below a single period.
            phase += fi * dt;
            phase -= std::floor(phase);
            // An even sweep in octaves: 440 to 880 Hz over 100 samples multiplies by about 1.00696
            // each time and passes 622 Hz halfway.
            f *= fStep;
            float p = static_cast<float>(phase);
            float v = 0;
            switch (l.wave) {
                case Layer::Wave::Sine:
                    v = Sine(p);
                    break;
                case Layer::Wave::Square:
                    v = p < 0.5f ? 1.f : -1.f;
                    break;
                case Layer::Wave::Saw:
                    v = 2 * p - 1;
                    break;
                case Layer::Wave::Triangle:
                    // Falls from 1 at p = 0 to -1 at 0.5 and climbs back.
                    v = 4 * std::fabs(p - 0.5f) - 1;
                    break;
                case Layer::Wave::Noise:
                    v = static_cast<float>(Next(seed)) / 2147483648.f - 1.f;
                    break;
            }
            if (l.lowpass > 0) {
                // One-pole filter: lp moves the fraction a of the way to each input. The costly
                // exp is refreshed every 32 samples, about 1.5 ms at 22050 Hz, and i = 0 sets it
                // before its first use.
                if (i % 32 == 0) a = 1 - static_cast<float>(std::exp(-2 * eng::kPi * cutoff * dt));
                cutoff *= cStep;
                lp += a * (v - lp);
                v = lp;
            }
            float e = 1;
            // env starts to fall only after the linear rise, so the decay begins at full level. An
            // attack of 0 never enters this branch and so never divides by zero.
            if (t < l.attack) {
                e = t / l.attack;
            } else {
                e = static_cast<float>(env);
                env *= decayStep;
            }
            // 2 ms before the end this factor is 0.5; it stays at 1 until the last 4 ms.
            float tail = std::min(1.f, (l.duration - t) / 0.004f);  // no click at the end
            mix[start + i] += v * e * std::max(tail, 0.f) * l.volume;
        }
    }
    float peak = 0;
    for (float v : mix) peak = std::max(peak, std::fabs(v));
    float gain = Number(recipe, "volume", 0.8f, name);
    // Puts the loudest sample at gain: a peak of 2 bends to 0.964, and dividing by that gives 0.8
    // for a volume of 0.8. A silent mix gets 0 instead of a division by zero. The clamp below
    // matters for volumes above 1.
    float norm = peak > 1e-6f ? gain / std::tanh(peak) : 0;
    std::vector<std::int16_t> out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<std::int16_t>(std::clamp(std::tanh(mix[i]) * norm, -1.f, 1.f) * 32767.f);
    return out;
}

// Takes a capital letter, an optional # or b and an octave number; a name of another form gives 0.
// Bb3 is semitone 11 - 1 = 10, midi 12 * 4 + 10 = 58, so 440 * 2^(-11/12), about 233.1 Hz.
float SoundSynth::NoteFrequency(const std::string& note) {
    static const int kSemitone[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G from C
    if (note.size() < 2 || note[0] < 'A' || note[0] > 'G') return 0;
    int semitone = kSemitone[note[0] - 'A'];
    size_t i = 1;
    if (note[i] == '#' || note[i] == 'b') semitone += note[i++] == '#' ? 1 : -1;
    // A name that ends after its accidental, such as C#, stops here, so stoi gets at least one
    // digit.
    if (i >= note.size() || !std::all_of(note.begin() + static_cast<long>(i), note.end(), ::isdigit))
        return 0;
    const int midi = 12 * (std::stoi(note.substr(i)) + 1) + semitone;
    return 440.f * std::exp2(static_cast<float>(midi - 69) / 12.f);
}

// Renders one loop of bars * beatsPerBar beats: at 120 bpm, 4 bars of 4 beats last 8 s, 176400
// samples at 22050 Hz. Each part repeats its pattern over the whole loop.
std::vector<std::int16_t> SoundSynth::RenderMusic(const std::string& name, const eng::Json& track, int rate) {
    if (!track.is_object()) throw std::invalid_argument(name + " must be an object");
    const float bpm = Number(track, "bpm", 100, name), bars = Number(track, "bars", 4, name),
                beats = Number(track, "beatsPerBar", 4, name);
    if (bpm < 20 || bpm > 300) throw std::invalid_argument(name + ".bpm must be between 20 and 300");
    if (bars < 1 || bars > 64 || beats < 1 || beats > 16)
        throw std::invalid_argument(name + ": bars must be 1 to 64 and beatsPerBar 1 to 16");
    const double beatSeconds = 60.0 / bpm, totalBeats = static_cast<double>(bars * beats);
    const size_t n = static_cast<size_t>(std::llround(totalBeats * beatSeconds * rate));
    const eng::Json instruments = track.value("instruments", eng::Json::object());
    const eng::Json parts = track.value("parts", eng::Json::array());
    if (!parts.is_array() || parts.empty())
        throw std::invalid_argument(name + ".parts must be a non-empty list");
    std::vector<float> mix(n, 0.f);
    // One rendering per instrument and pitch, scaled back from the recipe's own peak.
    std::map<std::string, std::vector<float>> rendered;
    // The returned reference stays valid while more voices are added, because std::map does not
    // move its elements.
    auto voice = [&](const std::string& instrument, const std::string& note,
                     const std::string& where) -> const std::vector<float>& {
        const std::string key = instrument + "/" + note;
        if (auto it = rendered.find(key); it != rendered.end()) return it->second;
        if (!instruments.contains(instrument))
            throw std::invalid_argument(where + ": no instrument '" + instrument + "'");
        // A copy, so that transposing for one note does not carry over to the next.
        eng::Json recipe = instruments[instrument];
        if (note != "x") {
            const float f = NoteFrequency(note);
            if (f <= 0) throw std::invalid_argument(where + ": '" + note + "' is not a note");
            for (auto& layer : recipe["layers"]) {
                if (layer.value("wave", std::string("sine")) == "noise") continue;
                // Recipes count as written for A3, 220 Hz: for A4 the ratio is 2 and a 440 Hz
                // layer becomes 880. The end pitch scales along, so a sweep keeps its interval.
                // The step "x" skips all this and plays the recipe as written.
                const float ratio = f / 220.f, base = layer.value("freq", 440.f);
                layer["freq"] = base * ratio;
                layer["freqEnd"] = layer.value("freqEnd", base) * ratio;
            }
        }
        // Replaces the recipe's own volume, so the balance between parts comes from their volume
        // alone.
        recipe["volume"] = 1.0;
        std::vector<std::int16_t> pcm = Render(name + "/" + instrument, recipe, rate);
        std::vector<float> v(pcm.size());
        for (size_t i = 0; i < pcm.size(); ++i) v[i] = static_cast<float>(pcm[i]) / 32767.f;
        return rendered[key] = std::move(v);
    };
    for (size_t p = 0; p < parts.size(); ++p) {
        const std::string where = name + ".parts[" + std::to_string(p) + "]";
        const eng::Json& part = parts[p];
        const std::string instrument = part.value("instrument", std::string());
        const float steps = Number(part, "steps", 1, where), volume = Number(part, "volume", 1, where);
        if (steps <= 0 || steps > 16) throw std::invalid_argument(where + ".steps must be in (0, 16]");
        std::vector<std::string> pattern;
        std::istringstream words(part.value("pattern", std::string()));
        for (std::string w; words >> w;) pattern.push_back(w);
        if (pattern.empty()) throw std::invalid_argument(where + ".pattern is empty");
        // steps counts per beat: 16 beats with 2 steps make 32, so a pattern of 8 words plays four
        // times.
        const long count = std::lround(totalBeats * steps);
        for (long i = 0; i < count; ++i) {
            const std::string& step = pattern[static_cast<size_t>(i) % pattern.size()];
            // A rest starts nothing, but notes already sounding ring on.
            if (step == ".") continue;
            const std::vector<float>& v = voice(instrument, step, where);
            // Computed from the index, so rounding errors do not add up: step 3 at 2 steps per
            // beat and 120 bpm starts at 0.75 s, sample 16538.
            const size_t at =
                static_cast<size_t>(std::llround(static_cast<double>(i) / steps * beatSeconds * rate));
            // A note that runs past the end goes on at the start, so its tail is heard across the
            // loop point.
            for (size_t k = 0; k < v.size(); ++k) mix[(at + k) % n] += v[k] * volume * 0.4f;
        }
    }
    float peak = 0;
    for (float v : mix) peak = std::max(peak, std::fabs(v));
    const float gain = Number(track, "volume", 0.6f, name);
    const float norm = peak > 1e-6f ? gain / std::tanh(peak) : 0;
    std::vector<std::int16_t> out(n);
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<std::int16_t>(std::clamp(std::tanh(mix[i]) * norm, -1.f, 1.f) * 32767.f);
    return out;
}

int SoundSynth::RegisterAll(const std::string& path) {
    // Tells a missing file, which is only a warning, from one that fails to load, which is an
    // error.
    std::ifstream f(path);
    if (!f) {
        eng::Log::Warn("No sound recipes at {}; the game is silent", path);
        return 0;
    }
    eng::Json j;
    try {
        j = eng::LoadJsonFile(path);
    } catch (const eng::JsonError& e) {
        eng::Log::Error("{}", e.what());
        return 0;
    }
    int count = 0;
    const eng::Json sounds = j.value("sounds", eng::Json::object());
    for (auto& [name, recipe] : sounds.items()) {
        try {
            eng::Audio::Get().AddClip(name, Render(name, recipe), kSampleRate, 1);
            ++count;
        } catch (const std::exception& e) {
            eng::Log::Error("{}: {}", path, e.what());
        }
    }
    return count;
}

int SoundSynth::RegisterGameSounds() {
    return RegisterAll(eng::Paths::Content("audio/sounds.json"));
}
