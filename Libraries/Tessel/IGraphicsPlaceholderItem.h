// IGraphicsPlaceholderItem, a framed area of the page that holds a picture, fitted and centred.
#pragma once

#include <Tessel/IItem.h>
#include <Tessel/ISnappingAnchor.h>
#include <Tessel/TesselExport.h>

#include <Serialization/ISerializationObject.h>

#include <Content/IContent.h>

#include <Core/Signals/Signal.h>

#include <QString>

#include <memory>
#include <string>
#include <vector>

namespace JXV::worksheet::model {

namespace tableX {
class TableXGraphicsContent;
}

// A framed area of the page that holds a picture, fitted into the frame and centred by the picture
// content it owns. The lock flag is released when the picture loses its image.
class JXV_TESSEL_EXPORT IGraphicsPlaceholderItem : public virtual IItem, public virtual serialization::ISerializationObject
{
public:
    static const QString NODE_TYPE_ID;

    ~IGraphicsPlaceholderItem() override = default;

    virtual bool equals(const IGraphicsPlaceholderItem& other) const = 0;
    virtual bool operator==(const IGraphicsPlaceholderItem& other) const = 0;
    virtual bool operator!=(const IGraphicsPlaceholderItem& other) const = 0;
    // Hands the picture on to the content's picture item, refits and announces the change. Without a
    // picture item a BaseException, and nothing changes.
    virtual void setBaseImage(std::shared_ptr<content::IContent> image, const std::string& variant) = 0;
    // The same content again does nothing; another is connected, fitted and announced.
    virtual void setContent(std::shared_ptr<tableX::TableXGraphicsContent> content) = 0;
    virtual std::shared_ptr<tableX::TableXGraphicsContent> content() const = 0;
    // The content, the base image or the picture's base content changed.
    virtual Signals::Signal<>& contentChangedSignal() const = 0;
    // The item shape takes the content's shape.
    virtual void fitToContentShape() = 0;
    // None while the placeholder is rotated, its picture cropped, or its frame has no area.
    virtual bool hasSnappingAnchors() const = 0;
    // The picture's anchors of that type or of the default type, re-expressed in the frame.
    virtual std::vector<std::shared_ptr<ISnappingAnchor>> snappingAnchors(ISnappingAnchor::ConnectionType type) const = 0;
    virtual bool isContentLocked() const = 0;
    // Emits nothing.
    virtual void setContentLocked(bool locked) = 0;
    virtual void resetContentLockedToDefault() = 0;
};

} // namespace JXV::worksheet::model
