// NodeFactoryRegistry, the process-wide list of model node factory creators.
#pragma once

#include <Plinth/INodeFactory.h>
#include <Plinth/PlinthExport.h>

#include <Core/IObjectRegistry.h>

#include <QString>

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace JXV::worksheet::model {

// The process-wide list of node factory creators, filled by the document model's registrators while
// the libraries load and read when a generic node factory is built. Not locked: it is written only
// during loading. There is one per process: instance() lives in this library only.
class JXV_PLINTH_EXPORT NodeFactoryRegistry
{
public:
    using Creator = std::function<std::shared_ptr<INodeFactory>(std::shared_ptr<IObjectRegistry>)>;
    using Entry = std::pair<QString, Creator>;

    // Created empty on first use and never destroyed.
    static NodeFactoryRegistry& instance();

    NodeFactoryRegistry(const NodeFactoryRegistry&) = delete;
    NodeFactoryRegistry& operator=(const NodeFactoryRegistry&) = delete;

    // Appends an entry; a type id registered twice stays twice.
    void emplace_back(const QString& type, Creator creator);
    // In registration order.
    const std::vector<Entry>& entries() const { return m_entries; }

private:
    NodeFactoryRegistry() = default;

    std::vector<Entry> m_entries;
};

} // namespace JXV::worksheet::model
