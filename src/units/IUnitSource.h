#pragma once
// Something that holds units and walks them in its own order: an army or a
// squad offers its living units. A UnitSequence is the live view over one.
#include <type_traits>

namespace Volley {

class MilitantUnit;

class IUnitSource {
public:
    // A borrowed callable for one walk: called per unit, false stops the walk.
    // It refers to the caller's function object, which outlives the walk.
    class Visitor {
    public:
        template <class F>
        requires(!std::is_same_v<std::remove_cvref_t<F>, Visitor>) explicit Visitor(F& f)
            : _function(const_cast<void*>(static_cast<const void*>(&f))), _call(&Call<F>) {}

        bool operator()(MilitantUnit& unit) const { return _call(_function, unit); }

    private:
        template <class F>
        static bool Call(void* function, MilitantUnit& unit) {
            F& f = *static_cast<F*>(function);
            if constexpr (std::is_same_v<std::invoke_result_t<F&, MilitantUnit&>, bool>) {
                return f(unit);
            } else {
                f(unit);
                return true;
            }
        }

        void* _function;
        bool (*_call)(void*, MilitantUnit&);
    };

    // Calls `visit` for each unit it offers, in order, until it returns false.
    virtual void VisitUnits(Visitor visit) const = 0;

protected:
    IUnitSource() = default;
    IUnitSource(const IUnitSource&) = default;
    IUnitSource& operator=(const IUnitSource&) = default;
    ~IUnitSource() = default;
};

}  // namespace Volley
