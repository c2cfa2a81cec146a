#pragma once
#include <limits>

#include "engine/prefs/PreferenceStore.h"
#include "framework/BaseStorageProperty.h"

namespace Gantry {

// An integer in the preference store. A property given a range clamps a
// stored value outside it when loading (the store warns, naming the key);
// writes are the game's own and are not clamped.
class StoragePropertyInt final : public BaseStorageProperty<int> {
public:
    explicit StoragePropertyInt(int authoredValue = 0, bool isDebug = false)
        : BaseStorageProperty(authoredValue, isDebug) {}
    StoragePropertyInt(int authoredValue, int minimum, int maximum)
        : BaseStorageProperty(authoredValue), _minimum(minimum), _maximum(maximum) {}

    int Minimum() const { return _minimum; }
    int Maximum() const { return _maximum; }

protected:
    int Load(const int& defaultValue) override {
        return Store().GetIntInRange(PropertyName(), defaultValue, _minimum, _maximum);
    }
    void Save(const int& value) override { Store().SetInt(PropertyName(), value); }

private:
    int _minimum = std::numeric_limits<int>::min();
    int _maximum = std::numeric_limits<int>::max();
};

}  // namespace Gantry
