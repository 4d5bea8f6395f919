/*
 * Gives contents that carry no category yet the name of their folder as one, and leaves the list
 * alone when there is no folder.
 */
#include <Trovia/impl/QvOwnContentPostProcessor.h>

namespace JXV::trovia {

namespace {

constexpr const char* kOwnCategoryKey = "Category";
constexpr const char* kProductFolder = "Velmora";
constexpr const char* kMyPictures = "My Pictures";

} // namespace

QvOwnContentPostProcessor::QvOwnContentPostProcessor(const std::shared_ptr<ILocalization>& localization)
    : m_localization(localization)
{
}

void QvOwnContentPostProcessor::processContent(const std::shared_ptr<FileSystem::IPath>& folder,
                                               content::ContentList& contents)
{
    if (!folder)
        return;
    QString category = folder->name();
    if (category == QLatin1String(kProductFolder))
        return;
    for (const auto& item : contents) {
        // A category that is already set wins over the folder's name.
        if (!item || item->hasMetaData(QLatin1String(kOwnCategoryKey)))
            continue;
        // Translated only once a content needs it; with the localization gone, the folder's own
        // name is stored.
        if (category == QLatin1String(kMyPictures))
            if (const auto localization = m_localization.lock())
                category = localization->translate(QStringLiteral("QvOwnContentPostProcessor"), category);
        item->setMetaData(QLatin1String(kOwnCategoryKey), category);
    }
}

} // namespace JXV::trovia
