// IVisualFrameFactory ("VISUAL_FRAME_FACTORY"), visual frames bound to the pen thickness.
#pragma once

#include <Tessel/IVisualFrame.h>

#include <Core/IRegisteredObject.h>

#include <memory>

namespace JXV::worksheet::model {

// Makes visual frames bound to the application's pen thickness ("VISUAL_FRAME_FACTORY").
class IVisualFrameFactory : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "VISUAL_FRAME_FACTORY";

    ~IVisualFrameFactory() override = default;

    // Throws the registry lookup's BaseException when there is no application configuration.
    virtual std::shared_ptr<IVisualFrame> create() const = 0;
};

} // namespace JXV::worksheet::model
