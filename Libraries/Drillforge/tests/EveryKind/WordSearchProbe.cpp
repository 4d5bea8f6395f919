#include "KindProbe.h"

namespace JXV::generator::test::everykind {

KindProbe wordSearchProbe()
{
    KindProbe probe;
    probe.name = "WordSearch";
    probe.run = [](drillforge::DrillforgeManager&, std::uint32_t, const PinnedRound*) { return std::vector<std::string>(); };
    return probe;
}

} // namespace JXV::generator::test::everykind
