/*
 * Stores material parameters by integer id and hands out those ids for names. The three ids the
 * renderer honours go to dedicated fields; other ids go to a list of id and value pairs, one list
 * for floats and one for colours. A setter and its getter must route an id the same way, or a
 * written value would not be read back.
 */
#include "engine/render/Material.h"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace Engine {

namespace {

struct PropertyNames {
    std::unordered_map<std::string, int> Ids{{"_BaseColor", Material::BaseColorId},
                                             {"_Saturation", Material::SaturationId},
                                             {"_Emission", Material::EmissionId}};
};

// Linear search, null when the id is absent. The pointer leads into the vector, so a later
// insertion may invalidate it.
template <class T>
T* FindValue(std::vector<std::pair<int, T>>& values, int id) {
    auto it =
        std::find_if(values.begin(), values.end(), [id](const auto& entry) { return entry.first == id; });
    return it == values.end() ? nullptr : &it->second;
}

template <class T>
const T* FindValue(const std::vector<std::pair<int, T>>& values, int id) {
    // Casting const away lets both overloads share one search; nothing is written through it.
    return FindValue(const_cast<std::vector<std::pair<int, T>>&>(values), id);
}

template <class T>
void StoreValue(std::vector<std::pair<int, T>>& values, int id, const T& value) {
    if (T* existing = FindValue(values, id)) {
        *existing = value;
    } else {
        values.emplace_back(id, value);
    }
}

}  // namespace

int Material::PropertyToId(std::string_view name) {
    static PropertyNames names;
    auto it = names.Ids.find(std::string(name));
    if (it != names.Ids.end()) {
        return it->second;
    }
    // Entries are never removed, so the map's size is the next free id: the seeded names hold 0 to
    // 2 and the first new name gets 3.
    int id = static_cast<int>(names.Ids.size());
    names.Ids.emplace(std::string(name), id);
    return id;
}

void Material::SetColor(int id, const Color& value) {
    if (id == BaseColorId) {
        _baseColor = value;
    } else if (id == EmissionId) {
        _emission = value;
    } else {
        StoreValue(_colors, id, value);
    }
}

Color Material::GetColor(int id, const Color& fallback) const {
    if (id == BaseColorId) {
        return _baseColor;
    }
    if (id == EmissionId) {
        return _emission;
    }
    const Color* value = FindValue(_colors, id);
    return value != nullptr ? *value : fallback;
}

void Material::SetFloat(int id, float value) {
    if (id == SaturationId) {
        _saturation = value;
    } else {
        StoreValue(_floats, id, value);
    }
}

float Material::GetFloat(int id, float fallback) const {
    if (id == SaturationId) {
        return _saturation;
    }
    const float* value = FindValue(_floats, id);
    return value != nullptr ? *value : fallback;
}

bool Material::HasProperty(int id) const {
    // The three honoured ids count as present even when they were never set.
    return id == BaseColorId || id == SaturationId || id == EmissionId || FindValue(_floats, id) != nullptr ||
           FindValue(_colors, id) != nullptr;
}

const std::shared_ptr<Material>& Material::Default() {
    static const std::shared_ptr<Material> material = std::make_shared<Material>("Default");
    return material;
}

}  // namespace Engine
