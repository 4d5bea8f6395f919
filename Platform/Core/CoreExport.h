// The library's export macro.
#pragma once

#define JXV_CORE_EXPORT __attribute__((visibility("default")))
