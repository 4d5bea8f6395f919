/*
 * Creates boolean application-state parameters and connects them to their storage. The constructor
 * fetches the application memory once, so a missing service shows up there and not at the first
 * parameter. createParam picks the class by id, attaches the memory if there is a key, and loads
 * the value before handing the parameter out. Registry and memory are held weakly, so the factory
 * keeps neither alive.
 */
#include <Hostwork/impl/Params/AppStateParamFactory.h>

#include <Hostwork/impl/Params/GloballyShowLimitedlyVisibleContent.h>

#include <Content/IContentSearchFilterCompare.h>
#include <Core/IApplicationMemory.h>
#include <Core/IObjectRegistry.h>

namespace JXV::Hostwork::Params {

namespace {

std::shared_ptr<IApplicationMemory> fetchApplicationMemory(const std::shared_ptr<IObjectRegistry>& registry)
{
    if (!registry)
        JXV_THROW(BaseException, "AppStateParamFactory needs an object registry");
    return registry->getObject<IApplicationMemory>(IApplicationMemory::ID);
}

} // namespace

AppStateParamFactory::AppStateParamFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : m_registry(registry), m_applicationMemory(fetchApplicationMemory(registry))
{
}

std::shared_ptr<IGenericAppStateParam> AppStateParamFactory::createParam(const std::string& id,
                                                                         const QString& storageKey) const
{
    std::shared_ptr<AbstractAppStateParam<bool>> param;
    if (id == GloballyShowLimitedlyVisibleContent::s_paramID) {
        // Without the registry the parameter still keeps its value; only the filter is skipped.
        std::shared_ptr<content::IContentSearchFilterCompare> filter;
        if (const auto registry = m_registry.lock())
            filter = registry->getObject<content::IContentSearchFilterCompare>(content::IContentSearchFilterCompare::ID);
        param = std::make_shared<GloballyShowLimitedlyVisibleContent>(filter);
    } else {
        param = std::make_shared<AbstractAppStateParam<bool>>(false);
    }
    // Storage must be attached before loadFromStorage, which otherwise has nothing to read and
    // leaves the default false.
    if (!storageKey.isEmpty())
        param->setStorageInfo(m_applicationMemory.lock(), storageKey);
    param->loadFromStorage();
    return param;
}

} // namespace JXV::Hostwork::Params
