/*
 * Builds the error message that names a service an engine context lacks, with the remedy.
 */
#include "engine/core/EngineContext.h"

namespace Engine {

MissingServiceError::MissingServiceError(const std::string& service)
    : std::logic_error("no " + service +
                       " in this engine context: the application or the test that builds the scene must "
                       "provide one") {}

}  // namespace Engine
