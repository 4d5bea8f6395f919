// KeepsUnknownKeys, what a node keeps of the keys it does not know, written back in their place.
#pragma once

#include <Plinth/PlinthExport.h>

#include <Serialization/DeSerializer.h>
#include <Serialization/ISerializationObject.h>
#include <Serialization/ISerializationObjectManager.h>
#include <Serialization/Json.h>

#include <QString>

#include <memory>
#include <utility>

namespace JXV::worksheet::model {

// The JSON object read, with the keys that writing produced put back in its place: every key of
// retained keeps its position (and its stored value unless written has it too), keys only
// written follow. A retained value that is no object leaves written unchanged.
JXV_PLINTH_EXPORT serialization::Json mergeRetainedKeys(serialization::Json written,
                                                        const serialization::Json& retained);

// A placeholder for a node type this version does not know.
class IKeepsUnknownKeys
{
public:
    virtual ~IKeepsUnknownKeys() = default;
    // The node type id this placeholder stands for, which no factory knew; empty when there was none.
    // Whoever writes the node's type id writes this one when it is set.
    virtual const QString& unknownTypeId() const = 0;
    virtual void setUnknownTypeId(const QString& typeId) = 0;
};

// Makes a placeholder node (or item) of a kind this version does not know lose nothing: it keeps the
// JSON object it was read from, with each "$(ref)" replaced by a copy of what it named, and writes
// every key its own properties do not write back, so a document of a newer version survives being
// opened, changed and saved here.
template <class NodeBase>
class KeepsUnknownKeys : public NodeBase, public virtual IKeepsUnknownKeys
{
public:
    using NodeBase::NodeBase;

    serialization::Json toJson(const serialization::JsonPointer& path,
                               std::shared_ptr<serialization::ISerializationObjectManager> objectManager) const override
    {
        return mergeRetainedKeys(NodeBase::toJson(path, std::move(objectManager)), m_retainedJson);
    }

    // Streamed saving writes what toJson gives, kept keys included.
    void writeJson(serialization::JsonWriter& out, const serialization::JsonPath& path,
                   const std::shared_ptr<serialization::ISerializationObjectManager>& objectManager) const override
    {
        serialization::ISerializationObject::writeJson(out, path, objectManager);
    }

    void fromJson(const serialization::JsonPointer& path, const serialization::Json& json,
                  serialization::DeSerializer* deserializer) override
    {
        NodeBase::fromJson(path, json, deserializer);
        // References into the rest of the document go stale as soon as the tree changes: what is
        // kept holds copies of what they named.
        if (json.is_object())
            m_retainedJson = deserializer ? deserializer->standaloneCopy(json, path) : json;
    }

    void assignFrom(const serialization::ISerializationObject* other) override
    {
        if (const auto* same = dynamic_cast<const KeepsUnknownKeys*>(other)) {
            m_retainedJson = same->m_retainedJson;
            m_unknownTypeId = same->m_unknownTypeId;
        }
        NodeBase::assignFrom(other);
    }

    // The JSON object last read; null before any.
    const serialization::Json& retainedJson() const { return m_retainedJson; }

    const QString& unknownTypeId() const override { return m_unknownTypeId; }
    void setUnknownTypeId(const QString& typeId) override { m_unknownTypeId = typeId; }

private:
    serialization::Json m_retainedJson;
    QString m_unknownTypeId;
};

} // namespace JXV::worksheet::model
