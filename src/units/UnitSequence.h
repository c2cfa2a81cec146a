#pragma once
// A live, non-owning view over units: every pass re-reads its source, so a
// unit that died between two passes is missing from the second. Nothing is
// copied and a pass allocates nothing. The source must outlive the view;
// code that needs a snapshot copies during a pass.
//
//     sequence.ForEach([](MilitantUnit& unit) { ... });           // every unit
//     sequence.ForEach([](MilitantUnit& unit) { return keep; });  // false stops
#include <type_traits>
#include <vector>

namespace Volley {

class MilitantUnit;

class UnitSequence final {
public:
    // Called per unit with the pass's state; false stops the pass.
    using Visit = bool (*)(void* state, MilitantUnit& unit);
    // Walks `source`, calling `visit` for each unit until it returns false.
    using Walk = void (*)(const void* source, Visit visit, void* state);

    // The empty sequence.
    UnitSequence() = default;
    UnitSequence(const void* source, Walk walk) : _source(source), _walk(walk) {}

    // Every unit of a vector the caller keeps, as it is at each pass.
    static UnitSequence Of(const std::vector<MilitantUnit*>& units) {
        return UnitSequence(&units, [](const void* source, Visit visit, void* state) {
            for (MilitantUnit* unit : *static_cast<const std::vector<MilitantUnit*>*>(source)) {
                if (unit != nullptr && !visit(state, *unit)) {
                    return;
                }
            }
        });
    }

    template <class F>
    void ForEach(F&& f) const {
        if (_walk == nullptr) {
            return;
        }
        using Fn = std::remove_reference_t<F>;
        _walk(
            _source,
            [](void* state, MilitantUnit& unit) -> bool {
                Fn& fn = *static_cast<Fn*>(state);
                if constexpr (std::is_same_v<std::invoke_result_t<Fn&, MilitantUnit&>, bool>) {
                    return fn(unit);
                } else {
                    fn(unit);
                    return true;
                }
            },
            const_cast<void*>(static_cast<const void*>(&f)));
    }

    int Count() const {
        int count = 0;
        ForEach([&count](MilitantUnit&) { ++count; });
        return count;
    }
    bool Any() const {
        bool any = false;
        ForEach([&any](MilitantUnit&) {
            any = true;
            return false;
        });
        return any;
    }

private:
    const void* _source = nullptr;
    Walk _walk = nullptr;
};

}  // namespace Volley
