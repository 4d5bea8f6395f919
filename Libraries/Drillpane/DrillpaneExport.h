// The library's export macro.
#pragma once

#define JXV_DRILLPANE_EXPORT __attribute__((visibility("default")))
