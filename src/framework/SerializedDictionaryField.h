#pragma once
// Content authors a SerializedDictionary (or a type derived from it) as its
// two saved lists, which load into the map as AfterLoad pairs them:
//   "_weapons": {"keyData": ["Pistol", "Ak47"], "valueData": ["weapons/pistol.json", "weapons/ak47.json"]}
// Either list may be left out (empty). Arguments given with the field go to
// the key kind (an enum's names).
#include <concepts>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/content/FieldKind.h"
#include "engine/content/FieldReaders.h"
#include "engine/content/ReadContext.h"

namespace Engine {

template <class D>
requires requires(D& dictionary) {
    typename D::key_type;
    typename D::mapped_type;
    dictionary.keyData;
    dictionary.valueData;
    dictionary.AfterLoad();
}
struct FieldKind<D> {
    using Keys = FieldKind<std::vector<typename D::key_type>>;
    using Values = FieldKind<std::vector<typename D::mapped_type>>;
    struct Decoded {
        typename Keys::Decoded KeyData;
        typename Values::Decoded ValueData;
    };
    static constexpr bool ReferencesObjects = Keys::ReferencesObjects || Values::ReferencesObjects;

    template <class... KeyArgs>
    requires std::constructible_from<Keys, KeyArgs...>
    explicit FieldKind(KeyArgs&&... keyArgs) : _keys(std::forward<KeyArgs>(keyArgs)...) {}

    Decoded Read(const nlohmann::json& json, ReadContext& context) const {
        if (!json.is_object()) {
            context.Fail("expected an object with \"keyData\" and \"valueData\"");
        }
        CheckFieldMembers(json, context,
                          [](const std::string& name) { return name == "keyData" || name == "valueData"; });
        Decoded decoded;
        if (auto keys = json.find("keyData"); keys != json.end()) {
            auto scope = context.Enter("keyData");
            decoded.KeyData = _keys.Read(*keys, context);
        }
        if (auto values = json.find("valueData"); values != json.end()) {
            auto scope = context.Enter("valueData");
            decoded.ValueData = _values.Read(*values, context);
        }
        return decoded;
    }

    D Resolve(const Decoded& decoded, const BuiltObjects& objects) const {
        D dictionary;
        dictionary.keyData = _keys.Resolve(decoded.KeyData, objects);
        dictionary.valueData = _values.Resolve(decoded.ValueData, objects);
        dictionary.AfterLoad();
        return dictionary;
    }

private:
    Keys _keys;
    Values _values;
};

}  // namespace Engine
