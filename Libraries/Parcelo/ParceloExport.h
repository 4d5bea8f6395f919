// The library's export macro.
#pragma once

#define JXV_PARCELO_EXPORT __attribute__((visibility("default")))
