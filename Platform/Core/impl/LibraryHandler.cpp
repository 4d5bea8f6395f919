#include <Core/LibraryHandler.h>

#include <Core/EncryptionFactory.h>
#include <Core/FileSystem/PathFactory.h>
#include <Core/FileSystem/PathProvider.h>
#include <Core/ApplicationConfiguration.h>
#include <Core/ApplicationMemory.h>
#include <Core/DiskServices.h>
#include <Core/FeatureRegistry.h>
#include <Core/impl/Localization.h>
#include <Core/impl/ObjectRegistry.h>

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcessEnvironment>

#include <algorithm>

#include <dlfcn.h>
#include <link.h>

namespace JXV {

namespace {

// Which library serves which id, in the order the ids are requested. Requests of the
// same library keep their order ("NODE_CHECKER_FACTORY" before "FEATURE_VERSION_EXTRACTOR").
const std::vector<LibraryHandler::Request>& builtInRequests()
{
    static const std::vector<LibraryHandler::Request> requests = {
        {"Content", "VISIBILITY_SEARCH_FILTER"},
        {"Content", "CONTENT_REF_FACTORY"},
        {"Content", "AUDIO_CONTENT_FACTORY_ID"},
        {"Content", "FONT_CONTENT_FACTORY_ID"},
        {"Content", "IMAGE_CONTENT_FACTORY_ID"},
        {"Content", "TEXT_CONTENT_FACTORY_ID"},
        {"Content", "GENERIC_CONTENT_FACTORY_ID"},
        {"Content", "FALLBACK_CONTENT_MANAGER"},
        {"Content", "CONTENT_SOURCE_SERIALIZER"},
        {"Content", "CONTENT_GROUP_FACTORY"},
        {"Content", "CONTENT_GROUP_SOURCE_SERIALIZER"},
        {"Content", "USER_GROUP_SOURCE"},
        {"Content", "SYSTEM_GROUPS_SOURCE"},
        {"Content", "GENERIC_CONTENT_SEARCH_FACTORY"},
        {"Content", "WORKSHEET_CONTENT_SEARCH_FACTORY"},
        {"Trovia", "QV_STORY_CONTENT_FACTORY_ID"},
        {"Trovia", "QV_DOCUMENT_CONTENT_FACTORY_ID"},
        {"Trovia", "QV_CONTENT_POSTPROCESSOR_ID"},
        {"Trovia", "QV_OWN_CONTENT_POSTPROCESSOR_ID"},
        {"Trovia", "QV_CONTENT_SOURCE_FACTORY_ID"},
        {"Trovia", "QV_CONTENT_SEARCH_FILTER_FACTORY_ID"},
        {"Trovia", "QV_ONLINE_CONTENT_SOURCE_ADAPTER_FACTORY_ID"},
        // Takes the story factory and the package post-processor.
        {"Trovia", "ASSET_PACKAGE_FACTORY_ID"},
        {"HostServices", "TIMER_FACTORY_ID"},
        {"HostServices", "ASYNC_REQUEST_FACTORY"},
        {"HostServices", "SPACE_ID"},
        {"HostServices", "LOCKER_FACTORY_ID"},
        {"Trovia", "CONTENT_MIGRATOR"},
        // The content server's client asks for its list through the HTTP access as it registers, and
        // the feature-version extractor needs the package manager.
        {"HostServices", "AUTH_DATA_PROVIDER_ID"},
        {"HostServices", "NETWORK_CLIENT_FACTORY_ID"},
        {"Wirely", "HTTP_ACCESS_ID"},
        {"Trovia", "CONTENT_SERVER_WRAPPER_ID"},
        {"Trovia", "ASSET_PACKAGE_MANAGER_ID"},
        // The factories of the host's content sources, made once the named paths are set.
        {"HostServices", "CONTENT_SOURCE_FACTORY"},
        {"HostServices", "ONLINE_CONTENT_SOURCE_FACTORY"},
        {"Hostwork", "APPLICATION_UTILS"},
        // Fetches the feature registry, the path factory and the locker factory.
        {"Transfold", "ZADOZUDEV_MIGRATOR"},
        // Before the factories are made: the table factories hand every new table a copy of its "Default".
        {"Tessel", "TABLE_FORMAT_MANAGER"},
        {"Tessel", "SERIALIZATION_FACTORY_MANAGER"},
        {"Plinth", "NODE_CHECKER_FACTORY"},
        {"Plinth", "FEATURE_VERSION_EXTRACTOR"},
        {"Plinth", "GENERIC_MODEL_NODE_FACTORY"},
        {"Panora", "GENERIC_VIEW_NODE_FACTORY"},
        {"Panora", "GENERIC_VIEW_NODE_COMPONENT_FACTORY"},
        {"Tessel", "INTERACTIVE_ASSISTANCE_SETTINGS_FACTORY"},
        {"Tessel", "INTERNAL_LINK_MANAGER"},
        {"Tessel", "ITEM_COLOR_THEME_FACTORY"},
        {"Tessel", "VISUAL_FRAME_FACTORY"},
        {"HostServices", "TABLE_TEXT_SIZE_CALCULATOR"},
        {"HostServices", "FONT_MANAGER_PROVIDER"},
        {"Vistrel", "ADVANCED_TOOL_TIP_MANAGER"},
        {"Vistrel", "UI_SHARED_PIXMAP_PROVIDER"},
        {"Vistrel", "START_WIDGET_QUEUE"},
        {"Vistrel", "VIEW_FONT_METRICS_PROVIDER"},
        // Hands the provider the host's factor before anything is measured.
        {"HostServices", "VIEW_FONT_METRICS_PROVIDER"},
        {"HostServices", "LEGACY_CONTENT_SERIALIZER"},
        {"HostServices", "PRINT_MANAGER_ID"},
        // Fetches the print manager and the HTTP access.
        {"Dodidure", "PRINTERY_SERVER_FACTORY_ID"},
        // The mail-box link asks for the collection through the HTTP access as it registers.
        {"Parcelo", "PARCELO_COLLECTION_PROVIDER_ID"},
        {"Wordling", "WORD_DICTIONARY_MODEL"},
        {"Wordling", "WORDS_BY_TOPIC_DB"},
        {"Drillforge", "EXERCISE_GENERATOR_MANAGER"},
        {"Drillpane", "GENERIC_EXERCISE_GENERATOR_FACTORY"},
        // Points the behaviours at their template folder through the path factory.
        {"Kinetra", "BEHAVIOR_SOURCE"},
        {"Kinetra", "INTERACTIVE_DOCUMENT_EXPORTER"},
        {"HostServices", "ZAPT_TABLET_EXPORTER"},
        {"HostServices", "ZAPT_BOARDWORK_EXPORTER"},
        {"HostServices", "WEB_BROWSER_WRAPPER"},
        {"HostServices", "PRIMARY_INSTANCE_CHECKER_ID"},
        {"Conveya", "ZAPT_PREVIEW_EXPORT_CONTROLLER"},
        // Fetches the timer factory, the browser, the export controller and the instance checker.
        {"Glimpso", "ZAPT_PREVIEW_MANAGER"},
        {"Agora", "MARKETPLACE_AL_ID"},
        // The user content and the content browser need the application object and the user's
        // folders, and the host's content sources (made from its registry configuration).
        {"HostServices", "USER_CONTENT_SOURCE", true},
        {"HostServices", "RECENT_EXTERNAL_CONTENT_SOURCE", true},
        {"HostServices", "DISAPPEARING_FILES_HANDLER", true},
        {"Trovia", "PERSISTENT_USER_CONTENT_SOURCE_MANAGER", true},
        {"Trovia", "USER_CONTENT_MANAGER_ID", true},
        // Both steps take the manager; the driver finds them through the registry when it runs.
        {"Trovia", "USER_CONTENT_MIGRATOR_2021", true},
        {"Trovia", "USER_CONTENT_MIGRATOR_2023", true},
        {"Trovia", "USER_CONTENT_MIGRATOR", true},
        {"Trovia", "CONTENT_SEARCH_AL_ID", true},
        // Follows the content search's changes.
        {"Trovia", "CONTENT_ONLINE_SEARCH_AL_ID", true},
    };
    return requests;
}

QString coreLibraryFolder()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&coreLibraryFolder), &info) == 0 || !info.dli_fname)
        return {};
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

std::string libraryText(const QString& name) { return name.toStdString(); }

} // namespace

struct LibraryHandler::Private
{
    Configuration configuration;
    std::shared_ptr<ObjectRegistry> registry = std::make_shared<ObjectRegistry>();
    QStringList loadedFiles;
    std::vector<std::pair<QString, RegisterObjectFunction>> entries;
    // The afterApplication requests already made, by their index in the configuration.
    std::vector<bool> madeLate;

    QStringList searchPaths() const
    {
        QStringList paths = configuration.searchPaths;
        const QString fromEnvironment = QProcessEnvironment::systemEnvironment().value(QStringLiteral("VELMORA_LIBRARY_PATH"));
        paths += fromEnvironment.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        paths += coreLibraryFolder();
        return paths;
    }

    // The afterApplication requests of the loaded libraries not made yet, in configuration order.
    void requestAfterApplication()
    {
        const auto& requests = configuration.requests;
        madeLate.resize(requests.size(), false);
        for (std::size_t index = 0; index < requests.size(); ++index) {
            const Request& late = requests[index];
            if (!late.afterApplication || madeLate[index])
                continue;
            for (const auto& [library, entry] : entries)
                if (library == late.library) {
                    madeLate[index] = true;
                    request(library, entry, late.id);
                }
        }
    }

    void registerCoreServices()
    {
        auto provider = std::make_shared<FileSystem::PathProvider>();
        const QString userData = FileSystem::PathProvider::defaultUserDataFolder();
        provider->registerPath(QStringLiteral("UserData"), userData, {});
        // The package manager places its folders while it registers, before the application sets its
        // own path table (which names the same folders by default).
        provider->registerPath(QStringLiteral("AssetPackages"), userData + QStringLiteral("/AssetPackages"), {});
        provider->registerPath(QStringLiteral("AssetPreviewPackages"),
                               userData + QStringLiteral("/AssetPackages/Previews"), {});
        // The tooltip manager makes its archive and folder paths while it registers.
        provider->registerPath(QStringLiteral("PreInstalledAdvancedToolTips"),
                               userData + QStringLiteral("/PreInstalledAdvancedToolTips"), {"INTERNAL"});
        provider->registerPath(QStringLiteral("UserDataAdvancedToolTips"), userData + QStringLiteral("/AdvancedToolTips"),
                               {"INTERNAL"});
        registry->addRegisteredObject(FileSystem::IPathProvider::ID, provider);
        registry->addRegisteredObject(FileSystem::IPathFactory::ID, std::make_shared<FileSystem::PathFactory>(provider));

        const QString memoryFile = configuration.applicationMemoryFile.value_or(FileApplicationMemory::defaultFileName());
        std::shared_ptr<IApplicationMemory> memory;
        if (memoryFile.isEmpty())
            memory = std::make_shared<ApplicationMemory>();
        else
            memory = std::make_shared<FileApplicationMemory>(memoryFile);
        registry->addRegisteredObject(IApplicationMemory::ID, memory);
        registry->addRegisteredObject(IApplicationConfiguration::ID, std::make_shared<ApplicationConfiguration>());
        registry->addRegisteredObject(ILocalization::ID, std::make_shared<Localization>());

        auto features = std::make_shared<FeatureRegistry>();
        features->addFeatures(configuration.features);
        registry->addRegisteredObject(IFeatureRegistry::ID, features);
        registry->addRegisteredObject(IEncryptionFactory::ID, std::make_shared<EncryptionFactory>());
        // Programs without the host's services (the converter) lock their migrations too.
        registry->addRegisteredObject(
            ILockerFactory::ID,
            std::make_shared<LockerFactory>(QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation)
                                            + QStringLiteral("/locks")));
    }

    // Asks one library's entry for one id; whatever the entry throws is reported with both names.
    void request(const QString& library, RegisterObjectFunction entry, const std::string& id)
    {
        const std::string where = "Library '" + libraryText(library) + "'";
        if (!entry)
            JXV_THROW(BaseException, where + " has no registerObject entry to serve '" + id + "'");
        try {
            entry(id, registry);
        } catch (const std::exception& e) {
            JXV_THROW(BaseException, where + " failed to register '" + id + "': " + e.what());
        }
    }

    // Loads one library and returns its own registerObject entry, or nullptr when it has none
    // (a library that serves no id needs no entry).
    RegisterObjectFunction load(const QString& name)
    {
        if (name.isEmpty() || name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
            JXV_THROW(BaseException, "Invalid library name '" + libraryText(name) + "'");
        const QString fileName = QStringLiteral("lib") + name + QStringLiteral(".so");
        QString found;
        for (const QString& folder : searchPaths()) {
            const QString candidate = folder + QLatin1Char('/') + fileName;
            if (QFileInfo::exists(candidate)) {
                found = candidate;
                break;
            }
        }
        if (found.isEmpty())
            JXV_THROW(BaseException, "Library '" + libraryText(name) + "' was not found");

        // Libraries stay loaded for the life of the process: services and the
        // registrators' factories they left behind keep pointing into them.
        void* handle = dlopen(QFile::encodeName(found).constData(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            const char* error = dlerror();
            JXV_THROW(BaseException, "Library '" + libraryText(name) + "' could not be loaded: " + (error ? error : ""));
        }
        loadedFiles << found;

        void* symbol = dlsym(handle, "registerObject");
        // dlsym also searches the library's dependencies: only the library's own entry counts.
        link_map* map = nullptr;
        Dl_info info{};
        if (!symbol || dlinfo(handle, RTLD_DI_LINKMAP, &map) != 0 || !map || dladdr(symbol, &info) == 0 ||
            !info.dli_fname || std::string(info.dli_fname) != std::string(map->l_name))
            return nullptr;
        return reinterpret_cast<RegisterObjectFunction>(symbol);
    }
};

LibraryHandler::Configuration LibraryHandler::Configuration::builtIn()
{
    Configuration configuration;
    configuration.requests = builtInRequests();
    return configuration;
}

LibraryHandler::Configuration LibraryHandler::Configuration::fromFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        JXV_THROW(BaseException, "Configuration file '" + fileName.toStdString() + "' could not be read");
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError)
        JXV_THROW(BaseException, "Configuration file '" + fileName.toStdString() + "' is not valid JSON: " +
                                     error.errorString().toStdString() + " at offset " +
                                     std::to_string(error.offset));
    if (!document.isObject())
        JXV_THROW(BaseException, "Configuration file '" + fileName.toStdString() + "' is not a JSON object");
    const QJsonObject root = document.object();

    Configuration configuration;
    for (const QJsonValue& path : root.value(QStringLiteral("searchPaths")).toArray())
        configuration.searchPaths << path.toString();
    if (root.contains(QStringLiteral("applicationMemory")))
        configuration.applicationMemoryFile = root.value(QStringLiteral("applicationMemory")).toString();
    if (!root.contains(QStringLiteral("requests")))
        configuration.requests = builtInRequests();
    for (const QJsonValue& value : root.value(QStringLiteral("requests")).toArray()) {
        const QJsonObject request = value.toObject();
        const QString library = request.value(QStringLiteral("library")).toString();
        const QString id = request.value(QStringLiteral("id")).toString();
        if (library.isEmpty() || id.isEmpty())
            JXV_THROW(BaseException, "Configuration file '" + fileName.toStdString() +
                                         "' has a request without \"library\" or \"id\"");
        configuration.requests.push_back(
            {library, id.toStdString(), request.value(QStringLiteral("afterApplication")).toBool(false)});
    }
    configuration.features = root.value(QStringLiteral("features")).toArray();
    return configuration;
}

namespace {
LibraryHandler::Configuration configurationFor(const QString& configurationFile)
{
    if (!configurationFile.isEmpty())
        return LibraryHandler::Configuration::fromFile(configurationFile);
    const QString fromEnvironment = QProcessEnvironment::systemEnvironment().value(QStringLiteral("VELMORA_CONFIG"));
    if (!fromEnvironment.isEmpty())
        return LibraryHandler::Configuration::fromFile(fromEnvironment);
    return LibraryHandler::Configuration::builtIn();
}
} // namespace

LibraryHandler::LibraryHandler(const QString& configurationFile) : LibraryHandler(configurationFor(configurationFile)) {}

LibraryHandler::LibraryHandler(Configuration configuration) : d(std::make_unique<Private>())
{
    d->configuration = std::move(configuration);
    d->registerCoreServices();
}

LibraryHandler::~LibraryHandler() = default;

void LibraryHandler::loadConfiguration(const QStringList& libraries)
{
    // Every library is loaded before the first request, so all load-time registrators have run.
    for (const QString& library : libraries) {
        const bool known = std::any_of(d->entries.begin(), d->entries.end(),
                                       [&](const auto& entry) { return entry.first == library; });
        if (!known)
            d->entries.emplace_back(library, d->load(library));
    }
    // Only the libraries asked for now: one loaded earlier had its requests made then.
    for (const Request& request : d->configuration.requests) {
        if (request.afterApplication || !libraries.contains(request.library))
            continue;
        for (const auto& [library, entry] : d->entries)
            if (library == request.library)
                d->request(library, entry, request.id);
    }
}

void LibraryHandler::requestAfterApplication() { d->requestAfterApplication(); }

std::shared_ptr<IObjectRegistry> LibraryHandler::getObjectRegistry() const { return d->registry; }

const LibraryHandler::Configuration& LibraryHandler::configuration() const { return d->configuration; }

QStringList LibraryHandler::loadedLibraries() const { return d->loadedFiles; }

} // namespace JXV
