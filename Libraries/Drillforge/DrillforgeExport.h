// The library's export macro.
#pragma once

#define JXV_DRILLFORGE_EXPORT __attribute__((visibility("default")))
