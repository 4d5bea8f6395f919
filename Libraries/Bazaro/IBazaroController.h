// IBazaroController, the host's single entry to the marketplace: browse, find, download and publish.
#pragma once

#include <Trovia/OutputTarget.h>

#include <Core/IRegisteredObject.h>

#include <QByteArray>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>

namespace JXV::content {
class IZadozudevContent;
}

namespace JXV::worksheet::model {
class IDocumentNode;
}

namespace JXV::marketplace::ui {

// The host's single entry to the marketplace: browsing, finding a worksheet by its number,
// downloading a worksheet's file and publishing the open worksheet. Every operation runs on the GUI
// thread and shows its own dialogs modally.
class IBazaroController : public virtual IRegisteredObject
{
public:
    ~IBazaroController() override = default;

    virtual void openMarketplace() = 0;
    // At the samples category of the remembered output target.
    virtual void openMarketplaceSamplesGroup() = 0;
    // At the samples category of the target, which the marketplace then shows.
    virtual void openMarketplaceSamplesGroup(worksheet::model::OutputTarget target) = 0;
    // At the templates category of the remembered output target.
    virtual void openMarketplaceTemplatesGroup() = 0;
    // True once the category tree is available; silent shows no message box.
    virtual bool ensureGroupsInitialized(bool silent) = 0;
    // The worksheet with this marketplace number; null when not found. Shows no message box.
    virtual std::shared_ptr<content::IZadozudevContent> documentById(unsigned long id) = 0;
    // The worksheet's file, unpacked when the marketplace keeps it compressed; null on failure or
    // cancellation. silent suppresses the error boxes; keepDataPath reads the content's own data path.
    virtual std::shared_ptr<QByteArray> downloadDocument(std::shared_ptr<const content::IZadozudevContent> content,
                                                         bool silent, bool keepDataPath) = 0;
    // Publishes the worksheet; the producers are handed to the marketplace client unchanged.
    virtual void uploadDocument(std::shared_ptr<worksheet::model::IDocumentNode> document,
                                std::function<std::shared_ptr<QByteArray>(QString&)> documentData,
                                std::function<std::shared_ptr<QByteArray>()> previewData,
                                std::function<QImage()> previewImage) = 0;
};

} // namespace JXV::marketplace::ui
