// MarketplaceContent, a worksheet as the marketplace offers it.
#pragma once

#include <Content/Contents.h>
#include <Content/IZadozudevContent.h>

namespace JXV::marketplace {

// A worksheet as the marketplace offers it: title, description ("Description" metadata), page count
// and the marketplace's record.
class MarketplaceContent : public content::BasicContent, public content::IZadozudevContent
{
public:
    MarketplaceContent(const content::MarketplaceDocumentInfo& info, const QString& title, unsigned int pages,
                       const QString& description = {})
        : m_info(info), m_pages(pages)
    {
        setName(title);
        setType(content::ZADOZUDEV_CONTENT_TYPE);
        if (!description.isEmpty())
            setMetaData(QStringLiteral("Description"), description);
    }

    Version requiredVersion() const override { return m_version; }
    content::MarketplaceDocumentInfo marketplaceInfo() const override { return m_info; }
    unsigned int pageCount() const override { return m_pages; }

    void setRequiredVersion(const Version& version) { m_version = version; }
    content::MarketplaceDocumentInfo& info() { return m_info; }

private:
    content::MarketplaceDocumentInfo m_info;
    unsigned int m_pages;
    Version m_version{QStringLiteral("1.0.0")};
};

} // namespace JXV::marketplace
