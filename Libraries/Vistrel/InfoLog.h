// An info line with the usual location prefix.
#pragma once

#include <Core/BaseException.h>
#include <Core/Logger.h>

#include <string>

// An info line with the usual location prefix: source, line, function.
#define VISTREL_INFO(message) \
    (*::JXV::Logger::info() << ::JXV::throwSitePrefix(__FILE__, std::to_string(__LINE__), __func__) << (message))
