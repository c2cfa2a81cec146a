/*
 * The joined text goes to the std::runtime_error base, which is initialised before the members, so
 * Describe reads the three strings before they are moved from.
 */
#include "engine/content/ContentError.h"

#include <utility>

namespace Engine {

namespace {

std::string Describe(const std::string& file, const std::string& field, const std::string& message) {
    return field.empty() ? file + ": " + message : file + ": " + field + ": " + message;
}

}  // namespace

ContentError::ContentError(std::string file, std::string field, std::string message)
    : std::runtime_error(Describe(file, field, message)),
      _file(std::move(file)),
      _field(std::move(field)),
      _message(std::move(message)) {}

}  // namespace Engine
