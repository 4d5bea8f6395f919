// SerializationFactoryRegistry, the process-wide list of factory creators filled as each library loads.
#pragma once

#include <Serialization/SerializationExport.h>

#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace JXV {
class IObjectRegistry;
}

namespace JXV::serialization {

class ISerializationFactory;

// The process-wide list of factory creators, filled by the registrators of every library while it
// loads. One instance per process, however the libraries were loaded; libraries may load on
// several threads at once.
class JXV_SERIALIZATION_EXPORT SerializationFactoryRegistry
{
public:
    using Creator = std::function<std::shared_ptr<ISerializationFactory>(std::shared_ptr<IObjectRegistry>)>;

    static SerializationFactoryRegistry& instance();

    void addCreator(Creator creator);
    // A copy, in registration order.
    std::vector<Creator> creators() const;

private:
    SerializationFactoryRegistry() = default;

    mutable std::mutex m_mutex;
    std::vector<Creator> m_creators;
};

} // namespace JXV::serialization
