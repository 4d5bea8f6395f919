// The library's export macro.
#pragma once

#define JXV_EXERCISE_EXPORT __attribute__((visibility("default")))
