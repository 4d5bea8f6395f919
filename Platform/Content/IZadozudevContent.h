// IZadozudevContent, a worksheet document or template offered as content, naming the version it needs.
#pragma once

#include <Content/IBasicContent.h>
#include <Content/MarketplaceDocumentInfo.h>
#include <Content/impl/VariableData.h>

#include <Core/Version.h>

namespace JXV::content {

inline constexpr const char* ZADOZUDEV_CONTENT_TYPE = "ZADOZUDEV_CONTENT_TYPE";

// A worksheet document or template offered as content: it names the application version it needs.
class IZadozudevContent : public virtual IBasicContent
{
public:
    // The oldest application version that opens it.
    virtual Version requiredVersion() const = 0;
    // The stored preview picture, loaded on first use; null when the worksheet keeps none.
    virtual std::shared_ptr<IVariableData<QImage>> previewData() const { return nullptr; }
    // The marketplace's record of the worksheet; empty for one that did not come from there.
    virtual MarketplaceDocumentInfo marketplaceInfo() const { return {}; }
    // Number of pages; 0 when not known.
    virtual unsigned int pageCount() const { return 0; }
};

} // namespace JXV::content
