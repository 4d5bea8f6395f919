// The -kinetra-sensors job: a click and a drag played on two overlapping items with sensors.
#pragma once

#include <ostream>

namespace JXV::Host {

// -kinetra-sensors: builds a page with two overlapping items (A below B), a click sensor on each and a
// drag sensor on B, plays one click where both items lie and one drag on B, and prints the sensors'
// numbers and the sensor outputs each step fired. Returns 0, or 1 after printing what failed.
int runKinetraSensorsSample(std::ostream& out, std::ostream& err);

} // namespace JXV::Host
