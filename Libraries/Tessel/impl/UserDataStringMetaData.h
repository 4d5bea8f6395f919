/*
 * Declares the record that UserDataString keeps in its list, with each value held in a field and
 * tied to a JSON key by the property after it. Both assignments end in the setters, so overwriting
 * a record is noticed by whoever listens to it.
 */
#pragma once

#include <Drillforge/Color.h>
#include <Tessel/IUserDataStringMetaData.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Serialization/PropertyValue.h>

#include <cstdint>
#include <string>

namespace JXV::worksheet::model {

class JXV_TESSEL_EXPORT UserDataStringMetaData : public serialization::PropertyValue<IUserDataStringMetaData>
{
public:
    static const std::string s_objectTypeID;

    // User data 0, transparent black, no solution, no thick borders.
    UserDataStringMetaData();
    // As the assignment from the interface: the record keeps its identity and its signal.
    UserDataStringMetaData& operator=(const UserDataStringMetaData& other)
    {
        // The cast selects the overload for the interface; without it this operator would call
        // itself endlessly.
        return *this = static_cast<const IUserDataStringMetaData&>(other);
    }
    ~UserDataStringMetaData() override;

    const std::string& objectTypeID() const override;

    UserDataStringMetaData& operator=(const IUserDataStringMetaData& other) override;
    unsigned char userData() const override;
    void setUserData(unsigned char userData) override;
    QColor backgroundColor() const override;
    void setBackgroundColor(const QColor& color) override;
    bool isSolution() const override;
    void setIsSolution(bool isSolution) override;
    QFlags<Qt::Edge> thickBorders() const override;
    void setThickBorders(QFlags<Qt::Edge> edges) override;

private:
    // One byte, so the values run from 0 to 255. It comes before its property because members are
    // built in declaration order, as in the pairs below.
    std::uint8_t m_userData = 0;
    FieldProperty<std::uint8_t> m_userDataProperty{this, "userData", m_userData};
    Color m_backgroundColor{0, 0, 0, 0};
    FieldProperty<Color> m_backgroundColorProperty{this, "backgroundColor", m_backgroundColor};
    bool m_isSolution = false;
    FieldProperty<bool> m_isSolutionProperty{this, "isSolution", m_isSolution};
    // The Qt::Edge flags as one integer: 1 top, 2 left, 4 right, 8 bottom.
    std::int32_t m_thickBorders = 0;
    FieldProperty<std::int32_t> m_thickBordersProperty{this, "thickBorders", m_thickBorders};
};

} // namespace JXV::worksheet::model
