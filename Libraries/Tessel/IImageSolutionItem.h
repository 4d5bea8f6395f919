// IImageSolutionItem, an item whose solution is an image, with incorrect images, a frame and a preview.
#pragma once

#include <Tessel/IItem.h>
#include <Tessel/IItemFrame.h>
#include <Tessel/TesselExport.h>

#include <Plinth/IContentWrapper.h>

#include <QColor>
#include <QString>

#include <memory>
#include <vector>

namespace JXV::worksheet::model {

// An item whose solution is an image: the correct image's wrapper, the incorrect images' wrappers,
// a frame and a preview colour and radius.
class JXV_TESSEL_EXPORT IImageSolutionItem : public virtual IItem
{
public:
    using WrapperList = std::vector<std::shared_ptr<IContentWrapper>>;

    static const QString NODE_TYPE_ID;
    static const QColor DEFAULT_PREVIEW_COLOR;

    ~IImageSolutionItem() override = default;

    // Never empty; the setter copies the values into it (an empty pointer does nothing).
    virtual std::shared_ptr<IContentWrapper> solutionImageWrapper() const = 0;
    virtual void setSolutionImageWrapper(std::shared_ptr<IContentWrapper> wrapper) = 0;
    virtual const WrapperList& incorrectSolutionImageWrappers() const = 0;
    // Adopts the wrappers; an empty element becomes a new default wrapper at its place.
    virtual void setIncorrectSolutionImageWrappers(const WrapperList& wrappers) = 0;
    // An empty pointer does nothing; the same wrapper may be added twice.
    virtual void addIncorrectSolutionWrapper(std::shared_ptr<IContentWrapper> wrapper) = 0;
    virtual std::shared_ptr<IContentWrapper> addNewIncorrectSolutionWrapper() = 0;
    virtual std::shared_ptr<IItemFrame> frame() const = 0;
    // Invalid when a stored component lies outside 0..255.
    virtual QColor previewColor() const = 0;
    virtual void setPreviewColor(const QColor& color) = 0;
    virtual int previewRadius() const = 0;
    virtual void setPreviewRadius(int radius) = 0;
};

} // namespace JXV::worksheet::model
