// IEncryption, a reversible byte scrambler applied in place to pieces of a stream.
#pragma once

#include <cstdint>

namespace JXV {

// A reversible byte scrambler applied in place to pieces of a stream; offset is the position of the
// piece's first byte in the whole stream, so pieces may be of any size.
class IEncryption
{
public:
    virtual ~IEncryption() = default;
    virtual void encrypt(char* data, std::int64_t size, std::int64_t offset) const = 0;
    virtual void decrypt(char* data, std::int64_t size, std::int64_t offset) const = 0;
};

} // namespace JXV
