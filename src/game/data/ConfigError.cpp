/*
 * Joins the message for the base class before moving both parts into fields.
 */
#include "game/data/ConfigError.h"

#include <utility>

namespace game {

ConfigError::ConfigError(std::string resource, std::string fault)
    : std::runtime_error(resource + ": " + fault), resource_(std::move(resource)), fault_(std::move(fault)) {}

}  // namespace game
