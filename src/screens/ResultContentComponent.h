#pragma once
#include "engine/scene/Component.h"
#include "screens/IResultContent.h"

namespace Volley {

// Content entries are components, so a screen's list of entries can name them
// by object and mix their kinds in any order.
class ResultContentComponent : public Engine::Component, public IResultContent {};

}  // namespace Volley
