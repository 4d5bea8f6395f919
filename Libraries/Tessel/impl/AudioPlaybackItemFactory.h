#pragma once

#include <Tessel/AbstractItemFactory.h>
#include <Tessel/TesselExport.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// Makes "AUDIOPLAYBACK_ITEM" nodes with the default playback settings (the remembered ones are the
// caller's to load), their wrapper bound to the registry's content-reference factory and listed by
// the item's content-reference collector.
class JXV_TESSEL_EXPORT AudioPlaybackItemFactory : public AbstractItemFactory
{
public:
    explicit AudioPlaybackItemFactory(const std::shared_ptr<IObjectRegistry>& registry);
    ~AudioPlaybackItemFactory() override;

    // Empty for any other type id. A registry without a usable application memory or
    // content-reference factory throws the lookup's BaseException.
    std::shared_ptr<INode> createNode(QString type) const override;
};

} // namespace JXV::worksheet::model
