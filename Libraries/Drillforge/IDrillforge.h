// IDrillforge, the root of every generator as the generator manager keeps it.
#pragma once

namespace JXV::generator {

// The root of every generator: the generator manager keeps each generator as one of these.
class IDrillforge
{
public:
    virtual ~IDrillforge() = default;
};

} // namespace JXV::generator
