/*
 * Makes one of four small services by its id and hands it to a registry. registerPreviewService
 * compares the id with the interface ids, creates the match and registers it; an unmatched id
 * leaves the registry untouched. Both exporters ignore the node they are given and return a new
 * result with a fresh id and no exported content. The browser and the instance checker answer from
 * memory, and the browser guards its list of urls with a mutex.
 */
#include "PreviewServices.h"

#include <Conveya/IChalkonExporter.h>
#include <Conveya/IConveyaer.h>
#include <Conveya/Chalkon/ChalkonZadozudev.h>
#include <Conveya/Zapt/ZaptZadozudev.h>
#include <Conveya/ContentExportRepository.h>

#include <Core/IPrimaryInstanceChecker.h>

#include <QUuid>

namespace JXV::Host {

namespace {

// The browser kind the preview asks for: the system's default browser.
constexpr int kDefaultBrowserKind = 4;

std::string newWorksheetId() { return QUuid::createUuid().toString(QUuid::WithoutBraces).toStdString(); }

// A tablet export of the worksheet's outline: the host has no tablet renderer.
class OutlineTabletExporter : public conveya::IConveyaer, public AbstractRegisteredObject
{
public:
    std::shared_ptr<conveya::ZaptZadozudev> exportZadozudev(std::shared_ptr<worksheet::model::IDocumentNode>) override
    {
        auto worksheet = std::make_shared<conveya::ZaptZadozudev>(newWorksheetId());
        // The id entry repeats the id the object was just built with, so both must come from the
        // same newWorksheetId call. The pages key is present even though its array is empty.
        worksheet->setDescription({{"id", worksheet->zadozudevId()}, {"pages", nlohmann::ordered_json::array()}});
        return worksheet;
    }
};

// A board export without pictures or sounds: the host has no board renderer.
class OutlineBoardExporter : public conveya::IChalkonExporter, public AbstractRegisteredObject
{
public:
    std::shared_ptr<conveya::ChalkonZadozudev> exportZadozudev(std::shared_ptr<worksheet::model::IDocumentNode>, int,
                                                               const std::string&) override
    {
        const std::vector<conveya::ExportContentType> types = {conveya::ExportContentType::Image,
                                                               conveya::ExportContentType::Audio,
                                                               conveya::ExportContentType::Thumbnail};
        return std::make_shared<conveya::ChalkonZadozudev>(
            newWorksheetId(), nlohmann::ordered_json{{"title", "Worksheet"}},
            std::make_shared<conveya::ContentExportRepository>(types));
    }
};

// The host stand-in runs as one instance.
class SingleInstanceChecker : public IPrimaryInstanceChecker, public AbstractRegisteredObject
{
public:
    bool isPrimaryInstance() const override { return true; }
    nod::connection connectStateChanged(std::function<void(State)> callback) override
    {
        // The signal is private and this class does not raise it, so a connected callback is held
        // but not called.
        return m_changed.connect(std::move(callback));
    }

private:
    nod::signal<void(State)> m_changed;
};

} // namespace

bool RecordingWebBrowserWrapper::isBrowserAvailable(int browserKind) const { return browserKind == kDefaultBrowserKind; }

// A url counts as opened when the default kind is among those the caller accepts: {1, 4} records
// it and returns true, while {1, 2} or an empty list returns false and records nothing.
bool RecordingWebBrowserWrapper::openUrl(const QString& url, const std::vector<int>& browserKinds)
{
    if (std::find(browserKinds.begin(), browserKinds.end(), kDefaultBrowserKind) == browserKinds.end())
        return false;
    const std::lock_guard lock(m_mutex);
    m_opened.push_back(url);
    return true;
}

std::vector<QString> RecordingWebBrowserWrapper::openedAddresses() const
{
    // The copy is made under the lock, so the caller can walk through it while another thread adds
    // a url.
    const std::lock_guard lock(m_mutex);
    return m_opened;
}

bool registerPreviewService(const std::string& id, IObjectRegistry& registry)
{
    std::shared_ptr<IRegisteredObject> service;
    if (id == conveya::IConveyaer::ID)
        service = std::make_shared<OutlineTabletExporter>();
    else if (id == conveya::IChalkonExporter::ID)
        service = std::make_shared<OutlineBoardExporter>();
    else if (id == IWebBrowserWrapper::ID)
        service = std::make_shared<RecordingWebBrowserWrapper>();
    else if (id == IPrimaryInstanceChecker::ID)
        service = std::make_shared<SingleInstanceChecker>();
    else
        return false;
    registry.addRegisteredObject(id, std::move(service));
    return true;
}

} // namespace JXV::Host
