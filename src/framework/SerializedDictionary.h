#pragma once
#include <cstddef>
#include <functional>
#include <unordered_map>
#include <vector>

namespace Gantry {

// A hash map that authored assets can hold: assets store lists, so the map is
// saved as two parallel lists and rebuilt from them after loading. Callers use
// it as the map it is.
//
// After loading, pair i is (keyData[i], valueData[i]) for every i both lists
// have; a key given twice takes its last value, and the longer list's extra
// entries are ignored.
template <class TKey, class TValue, class THash = std::hash<TKey>, class TEqual = std::equal_to<TKey>>
class SerializedDictionary : public std::unordered_map<TKey, TValue, THash, TEqual> {
public:
    // Refills both lists from the map, in the map's own order. Called before
    // the asset is saved.
    void BeforeSave() {
        keyData.clear();
        valueData.clear();
        keyData.reserve(this->size());
        valueData.reserve(this->size());
        for (const auto& [key, value] : *this) {
            keyData.push_back(key);
            valueData.push_back(value);
        }
    }

    // Rebuilds the map from the lists. Called after the asset was loaded.
    void AfterLoad() {
        this->clear();
        const std::size_t count = keyData.size() < valueData.size() ? keyData.size() : valueData.size();
        for (std::size_t i = 0; i < count; ++i) {
            this->insert_or_assign(keyData[i], valueData[i]);
        }
    }

    // The saved form; named as the asset's fields are.
    std::vector<TKey> keyData;
    std::vector<TValue> valueData;
};

}  // namespace Gantry
