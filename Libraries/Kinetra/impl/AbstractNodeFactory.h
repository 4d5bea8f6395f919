#pragma once

#include <Kinetra/INodeFactory.h>
#include <Kinetra/KinetraExport.h>
#include <Lexica/UniString.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace JXV::Kinetra {

// Turns a node entry into a node: the subclass makes the bare node of the requested kind, then the
// entry's name, "I:" input defaults and property values are applied in the order they stand.
class JXV_KINETRA_EXPORT AbstractNodeFactory : public virtual INodeFactory
{
public:
    std::shared_ptr<INode> createNode(const Json& entry) const override;

protected:
    AbstractNodeFactory();

    // typeId is the entry's "type" before its first colon; the factory reads any suffix itself.
    virtual std::shared_ptr<INode> internalCreateNode(const std::string& typeId, const std::optional<UniString>& id,
                                                      const Json& entry) const = 0;

    // Members the subclass reads itself, so createNode leaves them alone.
    void addIgnoredEntries(const std::vector<std::string>& entries);

private:
    bool isIgnored(const std::string& member) const;

    std::vector<std::string> m_ignoredEntries;
};

} // namespace JXV::Kinetra
