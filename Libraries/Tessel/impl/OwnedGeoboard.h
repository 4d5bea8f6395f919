#pragma once

#include <Tessel/IGeoboardItem.h>
#include <Tessel/Geoboard.h>

#include <Serialization/AbstractSerializationPropContainer.h>
#include <Serialization/SerializationProperty.h>

#include <memory>

namespace JXV::worksheet::model {

// The geoboard a geoboard item owns, with its "geoboard" key. Placed right after BaseItem among the
// item's bases, so that "geoboard" is the first key after the base item's. Reading adopts the
// geoboard the read made for that place (a default one for null), so items of one document that
// store one geoboard share it again; assignment copies the values into the item's own geoboard, so
// it never makes two items share one.
class OwnedGeoboard : public virtual IGeoboardItem
{
public:
    std::shared_ptr<Geoboard> geoboard() override { return m_geoboard; }
    std::shared_ptr<const Geoboard> geoboard() const override { return m_geoboard; }

protected:
    explicit OwnedGeoboard(serialization::AbstractSerializationPropContainer* item)
        : m_propYgeoboard(item, m_geoboard)
    {
    }

    std::shared_ptr<Geoboard> m_geoboard = std::make_shared<Geoboard>();

private:
    using Access = serialization::FieldAccess<std::shared_ptr<Geoboard>>;
    using HeldGeoboardProperty = serialization::SerializationProperty<std::shared_ptr<Geoboard>, Access>;

    // Compared by value; a document without the key keeps the geoboard.
    class GeoboardProperty : public HeldGeoboardProperty
    {
    public:
        GeoboardProperty(serialization::AbstractSerializationPropContainer* item, std::shared_ptr<Geoboard>& held)
            : HeldGeoboardProperty(item, "geoboard", Access(held)), m_held(held)
        {
        }

        void fromJson(const serialization::JsonPointer& path, const serialization::Json& json,
                      serialization::DeSerializer* deserializer) override
        {
            HeldGeoboardProperty::fromJson(path, json, deserializer);
            if (!m_held)
                m_held = std::make_shared<Geoboard>();
        }

        void assignFrom(const serialization::ISerializationProperty* other) override
        {
            const auto* same = this->sameKind(other);
            if (!same)
                return;
            const std::shared_ptr<Geoboard> given = same->value();
            if (given && given != m_held)
                *m_held = *given;
        }

    private:
        std::shared_ptr<Geoboard>& m_held;
    };

    GeoboardProperty m_propYgeoboard;
};

} // namespace JXV::worksheet::model
