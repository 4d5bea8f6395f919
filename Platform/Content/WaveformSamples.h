// WaveformSamples, the amplitudes of a sound per channel and its length, as the content layer computes them.
#pragma once

#include <QString>

#include <cstdint>
#include <map>
#include <vector>

namespace JXV::Media {

// The amplitudes of a sound, as the content layer computes them: one series per channel (key order
// decides which channel comes first) and the sound's length.
struct WaveformSamples
{
    std::vector<double> samples;
    std::map<QString, std::vector<double>> channelSamples;
    int32_t durationMs = 0;
};

} // namespace JXV::Media
