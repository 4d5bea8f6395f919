// INumberHouseDrillforge, the number house generator as the exercises and the manager hand it out.
#pragma once

#include <Drillforge/ITypedDrillforgeX.h>
#include <Drillforge/NumberHouse/INumberHouseExercise.h>

namespace JXV::generator {

// The number house generator as the exercises and the generator manager hand it out.
class INumberHouseDrillforge : public virtual ITypedDrillforgeX<exercise::INumberHouseExercise>
{
public:
    ~INumberHouseDrillforge() override = default;
};

} // namespace JXV::generator
