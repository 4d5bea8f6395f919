// StartWidgetPriorities, the host's start-up widgets; the highest value is shown first.
#pragma once

#include <cstdint>

namespace JXV::uibase {

// The host's start-up widgets; the highest value is shown first. Nothing inside Vistrel uses a value.
enum class StartWidgetPriorities : std::uint64_t
{
    BoardworkIntroduction = 100,
    StartLayer = 200,
    UserContentMigration = 300,
};

} // namespace JXV::uibase
