// IGraphicsItem, the picture item: one picture content, its effects, a frame and the snapping anchors.
#pragma once

#include <Tessel/IImageEffectsPipeline.h>
#include <Tessel/IItem.h>
#include <Tessel/IItemFrame.h>
#include <Tessel/ISnappingAnchor.h>
#include <Tessel/TesselExport.h>

#include <Plinth/IContentWrapper.h>

#include <Content/IContent.h>
#include <Content/IImageContent.h>

#include <Core/Signals/Signal.h>

#include <QImage>
#include <QSize>
#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace JXV::worksheet::model {

// The picture item: one picture content through its content wrapper, the picture's effects, a frame
// and the anchors other items snap to. The wrapper, the pipeline and the frame are the item's for its
// whole life; their changes are the item's changes.
class JXV_TESSEL_EXPORT IGraphicsItem : public virtual IItem
{
public:
    static const QString NODE_TYPE_ID;

    using AnchorList = std::vector<std::shared_ptr<ISnappingAnchor>>;

    ~IGraphicsItem() override = default;

    // Emitted at the end of resetEffectsToDefault and of removeBaseImage.
    const std::shared_ptr<Signals::Signal<>> effectsResetSignal = std::make_shared<Signals::Signal<>>();
    const std::shared_ptr<Signals::Signal<>> baseImageRemovedSignal = std::make_shared<Signals::Signal<>>();

    virtual std::shared_ptr<IContentWrapper> contentWrapper() const = 0;
    // Copies the other wrapper's values into the item's own; null or the own wrapper does nothing.
    virtual void setContentWrapper(const std::shared_ptr<IContentWrapper>& wrapper) = 0;
    // The resolved content as a picture; null when nothing resolves or it is no picture.
    virtual std::shared_ptr<content::IImageContent> content() const = 0;
    // A new picture (a null content throws BaseException and changes nothing), with the variant of its
    // drawing-style switch when variantID is not empty; one change emission.
    virtual void setBaseImage(std::shared_ptr<content::IContent> content, const std::string& variantID) = 0;
    virtual void removeBaseImage() = 0;
    // The picture as its content holds it, without effects; a null image when there is none.
    virtual const QImage& baseImage() const = 0;
    virtual QSize baseImageSize() const = 0;
    // Whether the picture has an alpha channel that it uses, found once per picture.
    virtual bool hasNativeAlphaChannel() const = 0;
    virtual void setHasNativeAlphaChannel(bool hasAlpha) const = 0;
    virtual bool keepProportions() const = 0;
    virtual void setKeepProportions(bool keep) = 0;
    // Emitted before the item's change signal.
    virtual Signals::Signal<>& keepProportionsChangedSignal() = 0;
    virtual std::shared_ptr<IItemFrame> frame() const = 0;
    virtual std::shared_ptr<IImageEffectsPipeline> effectsPipeline() const = 0;
    virtual const AnchorList& snappingAnchors() const = 0;
    // Adopts the anchors (empty ones are left out) and emits one change, also for an equal list.
    virtual void setSnappingAnchors(const AnchorList& anchors) = 0;
    // Pipeline, keep-proportions flag and frame back to their defaults, the show-as-transparent switch
    // by the picture's rule; one change emission.
    virtual void resetEffectsToDefault() = 0;
    virtual bool areEffectsOnDefault() const = 0;
    // Equal in everything but the shape's position.
    virtual bool equalsIgnoringPosition(const IGraphicsItem& other) const = 0;
};

} // namespace JXV::worksheet::model
