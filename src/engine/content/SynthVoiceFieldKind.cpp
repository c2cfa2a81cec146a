/*
 * Decodes one layer of a synthesised sound from a JSON object. The wave is read first because it
 * decides whether a frequency is required; the optional numbers, the filter and the notes follow,
 * each overwriting a default of the layer only when it is given. A bad value throws at its own
 * pointer and ends the layer, so its later members are not read. The length is tested last, on the
 * finished layer.
 */
#include "engine/content/SynthVoiceFieldKind.h"

#include <cstdio>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/content/EnumNames.h"
#include "engine/content/ReadContext.h"
#include "engine/content/detail/JsonValues.h"

namespace Engine {
namespace {

const EnumNames<SynthWave> WaveNames{{"sine", SynthWave::Sine},
                                     {"square", SynthWave::Square},
                                     {"saw", SynthWave::Saw},
                                     {"triangle", SynthWave::Triangle},
                                     {"noise", SynthWave::Noise}};
const EnumNames<SynthFilterType> FilterNames{{"onepole", SynthFilterType::OnePole},
                                             {"lowpass", SynthFilterType::LowPass},
                                             {"highpass", SynthFilterType::HighPass},
                                             {"bandpass", SynthFilterType::BandPass}};

// Shared by the frequency and the filter cutoff, for both ends of a sweep.
constexpr float LowestHz = 20.0f;
constexpr float HighestHz = 20000.0f;

// Looks up a wave or filter name; `what` only words the message, as in "unknown filter 'x',
// expected one of ...".
template <class E>
E ReadName(const nlohmann::json& json, ReadContext& context, const EnumNames<E>& names,
           std::string_view what) {
    std::string name;
    detail::ReadValue(json, context, name);
    if (const E* value = names.Find(name)) {
        return *value;
    }
    context.Fail("unknown " + std::string(what) + " '" + name + "', expected one of " + names.List());
}

// Plain numbers in messages: 1.25, not 1.250000.
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    return text;
}

void CheckRange(float value, float low, float high, ReadContext& context) {
    // Both bounds are allowed. The comparison is negated so that NaN, which fails both tests, is
    // rejected as well.
    if (!(value >= low && value <= high)) {
        context.Fail(Number(value) + " is outside " + Number(low) + ".." + Number(high));
    }
}

// A number, or a [start, end] pair for a sweep.
Vector2 ReadSweep(const nlohmann::json& json, ReadContext& context, float low, float high) {
    Vector2 range;
    // A single number becomes a sweep with equal ends: 440 gives (440, 440), so the value does not
    // move. Anything else goes to the vector reader, which has to accept or reject it.
    if (json.is_number()) {
        detail::ReadValue(json, context, range.x);
        range.y = range.x;
    } else {
        detail::ReadValue(json, context, range);
    }
    // Both ends are held to the same limits, and the start may lie above the end, for a falling
    // sweep. An error points at the whole member, not at one end of the pair.
    CheckRange(range.x, low, high, context);
    CheckRange(range.y, low, high, context);
    return range;
}

// Reads member `name` of `json` into `out` when it is there, within low..high.
void ReadNumber(const nlohmann::json& json, ReadContext& context, const char* name, float& out, float low,
                float high) {
    // An absent member leaves `out` as it was, which keeps the layer's default.
    if (!json.contains(name)) {
        return;
    }
    auto inMember = context.Enter(name);
    detail::ReadValue(json.at(name), context, out);
    CheckRange(out, low, high, context);
}

void ReadFilter(const nlohmann::json& json, ReadContext& context, SynthVoice& layer) {
    if (!json.is_object()) {
        context.Fail("a filter is an object with a \"type\" and a \"cutoff\"");
    }
    detail::CheckMembers(json, context, [](const std::string& name) {
        return name == "type" || name == "cutoff" || name == "resonance";
    });
    // Tested together before either is entered, so the error points at the filter object and names
    // both.
    if (!json.contains("type") || !json.contains("cutoff")) {
        context.Fail("a filter needs a \"type\" and a \"cutoff\"");
    }
    {
        auto inType = context.Enter("type");
        layer.Filter = ReadName(json.at("type"), context, FilterNames, "filter");
    }
    {
        auto inCutoff = context.Enter("cutoff");
        layer.Cutoff = ReadSweep(json.at("cutoff"), context, LowestHz, HighestHz);
    }
    ReadNumber(json, context, "resonance", layer.Resonance, 0.1f, 20.0f);
}

void ReadNotes(const nlohmann::json& json, ReadContext& context, SynthVoice& layer) {
    // An empty list is refused too: to play without a melody, the member is left out.
    if (!json.is_array() || json.empty()) {
        context.Fail("notes are a non-empty list of semitones (null for a rest)");
    }
    // Authored notes replace whatever the layer starts with; they are not added to it.
    layer.Notes.clear();
    for (std::size_t i = 0; i < json.size(); ++i) {
        auto inNote = context.Enter(i);
        // A rest keeps its place as an entry without a value, so [0, null, 7] makes three entries
        // and 7 remains the third. This is tested before the number reader sees the element.
        if (json[i].is_null()) {
            layer.Notes.emplace_back();
            continue;
        }
        float semitones = 0.0f;
        detail::ReadValue(json[i], context, semitones);
        // Four octaves of twelve semitones either way; fractions are accepted.
        CheckRange(semitones, -48.0f, 48.0f, context);
        layer.Notes.emplace_back(semitones);
    }
}

}  // namespace

SynthVoice FieldKind<SynthVoice>::Read(const nlohmann::json& json, ReadContext& context) const {
    if (!json.is_object()) {
        context.Fail("a sound layer is an object with a \"wave\"");
    }
    // Static, so the lambda below can use it without a capture. A new member must be added here as
    // well as read below, or it is reported as unknown.
    static constexpr std::string_view Members[] = {"wave",    "frequency", "sweep", "duty",    "gain",
                                                   "start",   "attack",    "decay", "sustain", "hold",
                                                   "release", "filter",    "step",  "notes"};
    detail::CheckMembers(json, context, [](const std::string& name) {
        for (std::string_view member : Members) {
            if (member == name) {
                return true;
            }
        }
        return false;
    });
    SynthVoice layer;
    if (!json.contains("wave")) {
        context.Fail("a sound layer needs a \"wave\"");
    }
    {
        auto inWave = context.Enter("wave");
        layer.Wave = ReadName(json.at("wave"), context, WaveNames, "wave");
    }
    if (json.contains("frequency")) {
        auto inFrequency = context.Enter("frequency");
        layer.Frequency = ReadSweep(json.at("frequency"), context, LowestHz, HighestHz);
    } else if (layer.Wave != SynthWave::Noise) {
        // Noise alone may omit the frequency. ReadName has already read the wave as a string, so
        // fetching it again cannot fail, and the message names the wave as it was written.
        context.Fail("a " + std::string(json.at("wave").get<std::string>()) + " layer needs a \"frequency\"");
    }
    ReadNumber(json, context, "sweep", layer.SweepTime, 0.0f, 30.0f);
    ReadNumber(json, context, "duty", layer.Duty, 0.05f, 0.95f);
    ReadNumber(json, context, "gain", layer.Gain, 0.0f, 1.0f);
    ReadNumber(json, context, "start", layer.Start, 0.0f, 30.0f);
    ReadNumber(json, context, "attack", layer.Attack, 0.0f, 30.0f);
    ReadNumber(json, context, "decay", layer.Decay, 0.0f, 30.0f);
    ReadNumber(json, context, "sustain", layer.Sustain, 0.0f, 1.0f);
    ReadNumber(json, context, "hold", layer.Hold, 0.0f, 30.0f);
    ReadNumber(json, context, "release", layer.Release, 0.0f, 30.0f);
    ReadNumber(json, context, "step", layer.Step, 0.02f, 4.0f);
    if (json.contains("filter")) {
        auto inFilter = context.Enter("filter");
        ReadFilter(json.at("filter"), context, layer);
    }
    if (json.contains("notes")) {
        auto inNotes = context.Enter("notes");
        ReadNotes(json.at("notes"), context, layer);
    }
    // This has to follow all the reads, since any of the four times may be authored or left at its
    // default. Each may be 0 alone, but not all together. No member scope is open here, so the
    // error points at the layer as a whole.
    if (layer.NoteLength() <= 0.0f) {
        context.Fail("a sound layer needs a length: attack, decay, hold and release are all 0");
    }
    return layer;
}

}  // namespace Engine
