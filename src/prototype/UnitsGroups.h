#pragma once
#include <memory>
#include <vector>

#include "engine/scene/Component.h"
#include "prototype/UnitsGroup.h"

namespace Volley {

// Starts the prototype army's groups on their paths when it starts.
class UnitsGroups final : public Engine::Component {
public:
    void SetGroups(std::vector<std::unique_ptr<UnitsGroup>> groups) { _groups = std::move(groups); }
    const std::vector<std::unique_ptr<UnitsGroup>>& Groups() const { return _groups; }

    // Each group in order.
    void NextPoint();
    void RunAway();

protected:
    void Start() override { NextPoint(); }

private:
    std::vector<std::unique_ptr<UnitsGroup>> _groups;
};

}  // namespace Volley
