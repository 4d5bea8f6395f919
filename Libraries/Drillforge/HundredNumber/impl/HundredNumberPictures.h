#pragma once

namespace JXV::generator::hundredNumber {

// The board picture of a cell scheme: 100 characters, row-major, 'X' where the picture marks a
// position; null for a number that names no picture.
const char* picture(int scheme);

} // namespace JXV::generator::hundredNumber
