// The host services library's export macro.
#pragma once

#define JXV_HOSTSERVICES_EXPORT __attribute__((visibility("default")))
