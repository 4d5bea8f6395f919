// The library's export macro.
#pragma once

#define JXV_BAZARO_EXPORT __attribute__((visibility("default")))
