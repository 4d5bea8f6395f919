// The library's export macro.
#pragma once

#define STRATA_EXPORT __attribute__((visibility("default")))
