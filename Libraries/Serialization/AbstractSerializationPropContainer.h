// AbstractSerializationPropContainer, the base of every persistent class, which walks its properties.
#pragma once

#include <Serialization/ISerializationObject.h>
#include <Serialization/ISerializationProperty.h>
#include <Serialization/Json.h>
#include <Serialization/SerializationExport.h>

#include <memory>
#include <string>
#include <cstddef>
#include <iterator>
#include <string_view>
#include <vector>

namespace JXV::serialization {

// Base of every persistent class: writes, reads, copies and compares the object property by
// property. The properties are members of the derived class and add themselves to the list when
// they are constructed, so the list order (and the JSON key order) is their declaration order.
//
// Properties are bound to the object that constructed them, so a derived class that is copied
// writes its own copy constructor, which builds new properties for the new object; the properties'
// own copy is deleted, which keeps a defaulted copy from compiling.
class JXV_SERIALIZATION_EXPORT AbstractSerializationPropContainer : public virtual ISerializationObject
{
public:
    // The properties in list order, walked through the links the properties hold.
    class PropertyList
    {
    public:
        class iterator
        {
        public:
            using iterator_category = std::forward_iterator_tag;
            using value_type = ISerializationProperty*;
            using difference_type = std::ptrdiff_t;
            using pointer = ISerializationProperty* const*;
            using reference = ISerializationProperty* const&;

            iterator() = default;
            explicit iterator(ISerializationProperty* property) : m_property(property) {}
            reference operator*() const { return m_property; }
            iterator& operator++()
            {
                m_property = m_property->m_nextProperty;
                return *this;
            }
            iterator operator++(int)
            {
                iterator before = *this;
                ++*this;
                return before;
            }
            bool operator==(const iterator&) const = default;

        private:
            ISerializationProperty* m_property = nullptr;
        };

        explicit PropertyList(ISerializationProperty* first) : m_first(first) {}
        iterator begin() const { return iterator(m_first); }
        iterator end() const { return iterator(); }
        bool empty() const { return !m_first; }
        std::size_t size() const { return static_cast<std::size_t>(std::distance(begin(), end())); }

    private:
        ISerializationProperty* m_first;
    };

    static const std::string s_dummyObjectTypeID;

    ~AbstractSerializationPropContainer() override;

    const std::string& objectTypeID() const override;
    // {"$(type)": objectTypeID() (only when not empty), then every property in list order}.
    Json toJson(const JsonPointer& path, std::shared_ptr<ISerializationObjectManager> objectManager) const override;
    void writeJson(JsonWriter& out, const JsonPath& path,
                   const std::shared_ptr<ISerializationObjectManager>& objectManager) const override;
    // Null reads nothing. A property that fails stops the reading with a BaseException naming the
    // property, the object's type (readErrorTypeName) and path; the properties read before keep their
    // new values. initAfterDeserialization runs after the last property.
    void fromJson(const JsonPointer& path, const Json& json, DeSerializer* deserializer) override;
    // The type a reading error names: objectTypeID(), or the class's own name when it has none.
    virtual std::string readErrorTypeName() const;
    // Takes the value of every same-named property of another container, then runs
    // initAfterDeserialization; anything else is ignored.
    void assignFrom(const ISerializationObject* other) override;

    // Rebuilds derived state after reading or assignment; empty by default.
    virtual void initAfterDeserialization();

    // The first property of that name, or null.
    ISerializationProperty* findProperty(std::string_view name);
    const ISerializationProperty* findProperty(std::string_view name) const;
    // Names of this container's properties that other lacks or holds with a different value, in list
    // order (with stopAtFirst at most one). An object that is no container throws std::bad_cast.
    std::vector<std::string> differingProperties(const ISerializationObject& other, bool stopAtFirst) const;

    // Equal when other is a container and no property differs.
    bool operator==(const ISerializationObject& other) const;
    bool operator!=(const ISerializationObject& other) const { return !(*this == other); }

    // The one lasting copy of a property key, shared by every property of that key in the process:
    // a property refers to its key instead of holding a copy.
    static const std::string& sharedPropertyName(std::string_view name);

    // Called by each property's constructor.
    void addSerializationProperty(ISerializationProperty* property)
    {
        property->m_nextProperty = nullptr;
        (m_firstProperty ? m_lastProperty->m_nextProperty : m_firstProperty) = property;
        m_lastProperty = property;
    }
    // Makes the properties of a class that defers them first, so every caller sees the same list.
    PropertyList serializationProperties() const
    {
        if (propertiesDeferred()) [[unlikely]]
            makeDeferredProperties();
        return PropertyList(m_firstProperty);
    }

protected:
    AbstractSerializationPropContainer() = default;

    // For a class whose objects are mostly never walked (made or read from {} and left alone): its
    // constructor calls deferSerializationProperties() while the list is still empty, and the first
    // walk of the list (writing, reading, assignFrom, findProperty, comparison, any caller of
    // serializationProperties()) calls makeSerializationProperties(), which constructs them. Reading
    // an empty JSON object then reads no property, so every property of such a class must keep its
    // value when its key is missing; the class answers its getters with the defaults meanwhile.
    // makeSerializationProperties() makes them all, or throws having made none (one block, say).
    void deferSerializationProperties();
    virtual void makeSerializationProperties();
    bool propertiesDeferred() const { return !m_firstProperty && m_lastProperty; }
    // The object's class name without its namespaces, for classes written without a type id.
    std::string unqualifiedClassName() const;
    // A copy starts with an empty list: the copy's own properties add themselves.
    AbstractSerializationPropContainer(const AbstractSerializationPropContainer&) : ISerializationObject() {}
    AbstractSerializationPropContainer& operator=(const AbstractSerializationPropContainer&) { return *this; }

private:
    void makeDeferredProperties() const;

    ISerializationProperty* m_firstProperty = nullptr;
    // While the properties are deferred, a mark in place of the last one of a list still empty.
    ISerializationProperty* m_lastProperty = nullptr;
};

} // namespace JXV::serialization
