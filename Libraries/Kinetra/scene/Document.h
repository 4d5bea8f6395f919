// Document, the scene document: its pages; the host makes it directly and owns it.
#pragma once

#include <Kinetra/KinetraExport.h>
#include <Kinetra/scene/IDocument.h>

namespace JXV::Kinetra {

// The host makes it directly and owns it; pages are added with Page::create.
class JXV_KINETRA_EXPORT Document : public virtual IDocument
{
public:
    Document() = default;

    std::shared_ptr<IItem> item(ItemPath path) override;
    std::shared_ptr<const IItem> item(ItemPath path) const override;
    void addPage(const std::shared_ptr<IPage>& page) override;
    std::shared_ptr<IPage> page(std::size_t index) override;
    std::shared_ptr<const IPage> page(std::size_t index) const override;
    std::vector<std::shared_ptr<IPage>>& pages() override;
    std::vector<std::shared_ptr<const IPage>> pages() const override;
    // Not checked against the pages.
    std::size_t activePageIdx() const override;
    void setActivePageIdx(std::size_t index) override;
    void sync(SceneEventList& events) override;

private:
    std::shared_ptr<IItem> findItem(ItemPath& path) const;

    std::vector<std::shared_ptr<IPage>> m_pages;
    std::size_t m_activePageIdx = 0;
};

} // namespace JXV::Kinetra
