#pragma once

#define JXV_EXERCISE_EXPORT __attribute__((visibility("default")))
