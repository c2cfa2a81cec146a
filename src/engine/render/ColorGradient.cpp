/*
 * Keeps a few colour keys in time order as they are added, so that evaluation is one forward scan
 * for the first key at or after t.
 */
#include "engine/render/ColorGradient.h"

namespace Engine {

ColorGradient::ColorGradient(std::initializer_list<Key> keys) {
    for (const Key& key : keys) {
        AddKey(key.Time, key.Value);
    }
}

void ColorGradient::AddKey(float time, const Color& value) {
    if (_count == MaxKeys) {
        return;
    }
    int index = _count++;
    // Insertion sort step: later keys shift up by one. A key with an equal time goes after the
    // existing one, which makes a hard colour step there.
    while (index > 0 && _keys[index - 1].Time > time) {
        _keys[index] = _keys[index - 1];
        --index;
    }
    _keys[index] = {time, value};
}

Color ColorGradient::Evaluate(float t) const {
    if (_count == 0) {
        return Color::White();
    }
    if (t <= _keys[0].Time) {
        return _keys[0].Value;
    }
    for (int i = 1; i < _count; ++i) {
        if (t <= _keys[i].Time) {
            const Key& a = _keys[i - 1];
            const Key& b = _keys[i];
            float span = b.Time - a.Time;
            return span > 0.0f ? Color::Lerp(a.Value, b.Value, (t - a.Time) / span) : b.Value;
        }
    }
    return _keys[_count - 1].Value;
}

}  // namespace Engine
