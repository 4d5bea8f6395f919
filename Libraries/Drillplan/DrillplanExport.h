// The library's export macro.
#pragma once

#define JXV_DRILLPLAN_EXPORT __attribute__((visibility("default")))
