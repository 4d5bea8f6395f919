// The listen backlog the loopback server asks for, shared with the test servers that stand beside it.
#pragma once

#include <sys/socket.h>

#include <fstream>

namespace JXV::network {

// The largest listen backlog the system allows. Cpp-httplib listens with 5: fifty clients at once
// overflow that queue, and each connection the kernel drops waits a second or more before it tries again.
inline int largestListenBacklog()
{
    std::ifstream limit("/proc/sys/net/core/somaxconn");
    int backlog = 0;
    if (limit >> backlog && backlog > 0)
        return backlog;
    return SOMAXCONN;
}

} // namespace JXV::network
