// The library's export macro.
#pragma once

#define JXV_PLINTH_EXPORT __attribute__((visibility("default")))
