#pragma once

#define JXV_LEXICA_EXPORT __attribute__((visibility("default")))
