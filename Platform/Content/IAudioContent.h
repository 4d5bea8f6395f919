// IAudioContent, a sound, with its length in milliseconds.
#pragma once

#include <Content/IContent.h>

#include <cstdint>

namespace JXV::content {

// A sound: its length in milliseconds, known from its file or set by whoever lists it.
class IAudioContent : public virtual IContent
{
public:
    ~IAudioContent() override = default;

    virtual std::int64_t durationInMs() const = 0;
    virtual void setDurationInMs(std::int64_t duration) = 0;
};

} // namespace JXV::content
