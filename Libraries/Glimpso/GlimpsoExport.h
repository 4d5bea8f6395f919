// The library's export macro.
#pragma once

#define JXV_GLIMPSO_EXPORT __attribute__((visibility("default")))
