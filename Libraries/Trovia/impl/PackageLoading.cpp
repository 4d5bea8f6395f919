// How a package lists its contents: from its inventory, or by walking its "resources" folders.

#include <Trovia/AssetPackage.h>
#include <Trovia/impl/PackageMetadata.h>
#include <Trovia/impl/PackagePaths.h>

#include <Content/IAudioContent.h>
#include <Content/ContentServices.h>

#include <Core/BaseException.h>
#include <Core/JsonUtils.h>
#include <Core/Logger.h>

#include <QJsonArray>

#include <algorithm>

namespace JXV::trovia {

namespace {

// Given to logAt as the source of the warnings, so they appear under AssetPackage rather than this
// path.
constexpr const char* kLoadingSource = "Libraries/Trovia/impl/AssetPackage";
constexpr const char* kLoadingCategoryKey = "Category";
constexpr const char* DESCRIPTION_KEY = "Description";
constexpr const char* ORDER_NUMBER_KEY = "Original order number";

// Callers pass their own __LINE__, so each warning names the place that raised it.
LogStreamPtr inventoryWarning(int line) { return logAt(Logger::warning(), kLoadingSource, line, "inventoryBasedInit"); }

int packageItemVisibilityOf(const content::IContent& item)
{
    // Only AbstractBasicContent carries a visibility; anything else counts as fully visible.
    const auto* basic = dynamic_cast<const content::AbstractBasicContent*>(&item);
    return basic ? static_cast<int>(basic->visibility()) : static_cast<int>(content::ContentVisibility::FullyVisible);
}

QStringList tagsOf(const QJsonValue& value)
{
    // A value that isn't an array gives no tags, and an element that isn't a string gives an empty
    // tag.
    QStringList tags;
    for (const QJsonValue& tag : value.toArray())
        tags.push_back(tag.toString());
    return tags;
}

// The file an inventory element names under key; none when the element has no such key.
std::shared_ptr<FileSystem::IPath> elementPath(PackageEntries& entries, const QJsonObject& element, const char* key)
{
    const auto value = element.constFind(QLatin1String(key));
    if (value == element.constEnd())
        return nullptr;
    return entries.child(value->toString());
}

} // namespace

// Makes one content per usable inventory element, then overlays what the element says about it.
// Elements without an existing file, or which no factory takes, are skipped, and the rest go on.
// The finished list is added in one call at the end.
void AssetPackage::inventoryBasedInit()
{
    const QJsonObject root = rootNodeOfJsonFile(m_packagePath->child(QStringLiteral("inventory.json")), Version("1.0"));
    const QJsonArray elements = root.value(QLatin1String("content")).toArray();
    const auto factories = lockedFactories();
    PackageEntries entries(m_packagePath);
    content::ContentList made;
    int orderNumber = 0;
    int index = 0;
    for (const QJsonValue& value : elements) {
        // Counts elements looked at, not contents made, so skipped elements use up the limit too.
        // With a limit of 3, the fourth element raises the warning and ends the loop.
        if (++index > PackageLimits::MAX_WALK_FILES) {
            inventoryWarning(__LINE__) << "The inventory lists more than " << PackageLimits::MAX_WALK_FILES
                                       << " contents; the rest is left out";
            break;
        }
        const QJsonObject element = value.toObject();
        const auto dataPath = elementPath(entries, element, "filePath");
        const auto previewPath = elementPath(entries, element, "previewPath");
        if (!dataPath && !previewPath) {
            inventoryWarning(__LINE__) << "Content defined without data- or preview-path";
            continue;
        }
        const bool dataExists = entries.exists(dataPath);
        // One existing file is enough: the data file or the preview.
        if (!dataExists && !entries.exists(previewPath)) {
            inventoryWarning(__LINE__) << "None of the given paths exist:";
            if (dataPath)
                inventoryWarning(__LINE__) << "  Data path: " << dataPath->toString();
            if (previewPath)
                inventoryWarning(__LINE__) << "  Preview path: " << previewPath->toString();
            continue;
        }
        // The factories are asked in their order and the first that accepts ends the search, so
        // their order decides who makes the content.
        const auto taken = std::find_if(factories.begin(), factories.end(), [&](const auto& factory) {
            return factory->createContent(made, dataPath, previewPath);
        });
        if (taken == factories.end() || made.empty())
            continue;
        // The accepting factory must have appended its content at the end of the list, as the last
        // item is taken for the new one.
        const std::shared_ptr<content::IContent> item = made.back();
        // Either cast can give null; the name needs the first type, visibility, tags and preview
        // flag the second, and each setter is skipped without it.
        auto* plain = dynamic_cast<content::ContentBase*>(item.get());
        auto* basic = dynamic_cast<content::AbstractBasicContent*>(item.get());

        // A missing or empty name leaves the one the factory gave.
        const QString name = element.value(QLatin1String("name")).toString();
        if (element.contains(QLatin1String("name")) && !name.isEmpty() && plain)
            plain->setName(name);
        if (element.contains(QLatin1String("visibility")) && basic)
            basic->setVisibility(
                static_cast<content::ContentVisibility>(wholeNumber(element.value(QLatin1String("visibility")))));
        if (element.contains(QLatin1String("tagList")) && basic)
            basic->setTags(tagsOf(element.value(QLatin1String("tagList"))));
        const QString description = element.value(QLatin1String("description")).toString();
        if (!description.isEmpty())
            item->setMetaData(DESCRIPTION_KEY, description);
        if (element.contains(QLatin1String("lengthInMs"))) {
            if (auto* sound = dynamic_cast<content::IAudioContent*>(item.get()))
                sound->setDurationInMs(wholeNumber(element.value(QLatin1String("lengthInMs"))));
            else
                inventoryWarning(__LINE__) << "Trying to set duration for non-audio-content '" << item->getName() << "'";
        }
        // Only the preview was found, so the content is marked as a preview.
        if (!dataExists && basic)
            basic->setPreviewFlag(true);
        // Numbers the contents made, starting at 1. If the second of three elements is skipped,
        // the third gets 2, so the numbers have no gaps.
        item->setMetaData(ORDER_NUMBER_KEY, ++orderNumber);
    }
    addContent(made);
}

// Walks the resource folders, adds what was found and then derives the package's categories from
// the contents' metadata. The order matters: names are prefixed before they are collected, and
// texts get their default category only after the collecting, so they don't create a category
// themselves.
void AssetPackage::fileBasedInit()
{
    const auto resources = m_packagePath->child(QStringLiteral("resources"));
    content::ContentList contents;
    int filesOffered = 0;
    collectContent(resources, contents, 0, filesOffered);
    // Runs over the whole package, after collectContent has already run the same processor for
    // each folder it read.
    if (const auto postProcessor = m_postProcessor.lock())
        postProcessor->processContent(m_packagePath, contents);
    addContent(contents);

    const QString packageName = getName();
    const auto isTextOrFont = [](const content::IContent& item) {
        const std::string type = item.getType();
        return type == content::TEXT_CONTENT_TYPE || type == content::FONT_CONTENT_TYPE;
    };
    // With several folders directly below "resources", the category gets the package name in
    // front: "Cats" in a package "Zoo" becomes "Zoo: Cats". Texts and fonts keep theirs.
    if (resources->subFolders().size() > 1)
        for (const auto& item : contents)
            if (!isTextOrFont(*item))
                item->setMetaData(kLoadingCategoryKey,
                                  packageName + QStringLiteral(": ") + item->getMetaDataValue(kLoadingCategoryKey).toString());

    // Each category name is kept once, in the order first met, with the highest visibility among
    // its items: values 1 and 2 under one name give 2.
    std::vector<content::Category> categories;
    bool uncategorised = false;
    int uncategorisedVisibility = 0;
    for (const auto& item : contents) {
        const int itemVisibility = packageItemVisibilityOf(*item);
        if (item->hasMetaData(kLoadingCategoryKey)) {
            const QString name = item->getMetaDataValue(kLoadingCategoryKey).toString();
            const auto found = std::find_if(categories.begin(), categories.end(),
                                            [&name](const content::Category& category) { return category.name == name; });
            if (found == categories.end())
                categories.push_back({name, itemVisibility});
            else
                found->visibility = std::max(found->visibility, itemVisibility);
        } else {
            // Other types, such as fonts, don't cause a default category.
            const std::string type = item->getType();
            if (type == content::TEXT_CONTENT_TYPE || type == content::AUDIO_CONTENT_TYPE ||
                type == content::IMAGE_CONTENT_TYPE) {
                uncategorised = true;
                uncategorisedVisibility = std::max(uncategorisedVisibility, itemVisibility);
            }
        }
    }

    // A single category lends its name to the texts without one. Otherwise the translated package
    // name is used, or the plain one when the localization no longer exists.
    QString defaultName = packageName;
    if (categories.size() == 1)
        defaultName = categories.front().name;
    else if (const auto localization = m_localization.lock())
        defaultName = localization->translate(packageName, packageName);
    // The package gets a category of its own only if its contents brought none, it has no filters
    // and it holds an uncategorised text, sound or image.
    if (categories.empty() && filterList().empty() && uncategorised)
        categories.push_back({defaultName, uncategorisedVisibility});
    for (const auto& item : contents)
        if (item->getType() == content::TEXT_CONTENT_TYPE && !item->hasMetaData(kLoadingCategoryKey))
            item->setMetaData(kLoadingCategoryKey, defaultName);
    adaptCategories(categories, {});
}

// Works depth first: subfolders are read before the folder's own files. The file count is shared
// by reference across the whole walk, while the depth grows by one per level, with "resources" at
// 0.
void AssetPackage::collectContent(const std::shared_ptr<FileSystem::IPath>& folder, content::ContentList& contents,
                                  int depth, int& filesOffered) const
{
    // A folder exactly at the limit is still read; the first one below it is not.
    if (depth > PackageLimits::MAX_WALK_DEPTH) {
        logAt(Logger::warning(), kLoadingSource, __LINE__, "collectContent") << "The folder '"
                          << folder->toString() << "' lies more than " << PackageLimits::MAX_WALK_DEPTH
                          << " levels deep and is not read";
        return;
    }
    // Collected apart from the caller's list, so the post-processor sees just this folder and what
    // lies below it.
    content::ContentList local;
    // Folders named "worksheets" are left out at any level and in any letter case.
    for (const auto& sub : folder->subFolders())
        if (sub->baseName().toLower() != QLatin1String("worksheets"))
            collectContent(sub, local, depth + 1, filesOffered);

    const auto factories = lockedFactories();
    for (const auto& file : folder->files()) {
        if (filesOffered >= PackageLimits::MAX_WALK_FILES) {
            // Said once per walk: the count moves past the limit.
            if (filesOffered++ == PackageLimits::MAX_WALK_FILES)
                logAt(Logger::warning(), kLoadingSource, __LINE__, "collectContent")
                                  << "The package holds more than " << PackageLimits::MAX_WALK_FILES
                                  << " files; the rest is left out";
            // Leaves only this folder's loop. Folders read later meet the same check at their
            // first file and stop without a second warning.
            break;
        }
        // Counts the file even if no factory takes it.
        ++filesOffered;
        for (const auto& factory : factories) {
            // The walk makes no sounds: they are listed only through an inventory.
            if (dynamic_cast<const content::AudioContentFactory*>(factory.get()))
                continue;
            // The first factory that accepts the file ends the search; there is no preview path in
            // a walk.
            if (factory->createContent(local, file, nullptr))
                break;
        }
    }
    if (const auto postProcessor = m_postProcessor.lock())
        postProcessor->processContent(folder, local);
    contents.insert(contents.end(), local.begin(), local.end());
}

} // namespace JXV::trovia
