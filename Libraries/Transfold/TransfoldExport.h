// The library's export macro.
#pragma once

#define JXV_TRANSFOLD_EXPORT __attribute__((visibility("default")))
