// IDocument, the scene the host builds: an ordered list of pages and the page shown first.
#pragma once

#include <Kinetra/Json.h>
#include <Kinetra/KinetraExport.h>
#include <Kinetra/scene/ISceneEvent.h>
#include <Kinetra/scene/InvalidItemPathException.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace JXV::Kinetra {

class IItem;
class IPage;

// The scene the host builds: an ordered list of pages and the page shown first.
class IDocument
{
public:
    virtual ~IDocument() = default;

    // Page index, then item indices; every failure is an InvalidItemPathException.
    virtual std::shared_ptr<IItem> item(ItemPath path) = 0;
    virtual std::shared_ptr<const IItem> item(ItemPath path) const = 0;
    virtual void addPage(const std::shared_ptr<IPage>& page) = 0;
    virtual std::shared_ptr<IPage> page(std::size_t index) = 0;
    virtual std::shared_ptr<const IPage> page(std::size_t index) const = 0;
    virtual std::vector<std::shared_ptr<IPage>>& pages() = 0;
    virtual std::vector<std::shared_ptr<const IPage>> pages() const = 0;
    virtual std::size_t activePageIdx() const = 0;
    virtual void setActivePageIdx(std::size_t index) = 0;
    // Lets every page report its changes, in page order.
    virtual void sync(SceneEventList& events) = 0;
};

// "activePageIdx", then "pages" when there are any.
JXV_KINETRA_EXPORT void to_json(Json& json, const IDocument& document);

} // namespace JXV::Kinetra
