#pragma once

#define JXV_CONVEYA_EXPORT __attribute__((visibility("default")))
