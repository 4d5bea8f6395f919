#pragma once

#include <Tessel/IUserDataString.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Drillforge/Size.h>

#include <Serialization/PropertyValue.h>

#include <nod/nod.hpp>

#include <QString>

#include <string>

namespace JXV::worksheet::model {

// UTF-16 code units stored as UTF-8 text. An unpaired surrogate has no UTF-8 form: it is written as
// U+FFFD, so that writing never fails. Equal when the units are equal.
struct CodeUnitText
{
    QString units;

    bool operator==(const CodeUnitText& other) const { return units == other.units; }
};

JXV_TESSEL_EXPORT void to_json(serialization::Json& json, const CodeUnitText& text);
// A JSON string, whatever its content; anything else fails with the JSON library's 302.
JXV_TESSEL_EXPORT void from_json(const serialization::Json& json, CodeUnitText& text);

class JXV_TESSEL_EXPORT UserDataString : public serialization::PropertyValue<IUserDataString>
{
public:
    static const std::string s_objectTypeID;

    // An empty buffer, no records, size (-1, -1).
    UserDataString();
    // As the assignment from the interface: the string keeps its identity and its signal.
    UserDataString& operator=(const UserDataString& other)
    {
        return *this = static_cast<const IUserDataString&>(other);
    }
    ~UserDataString() override;

    const std::string& objectTypeID() const override;

    UserDataString& operator=(const IUserDataString& other) override;
    std::vector<QChar> textBuffer() const override;
    void setTextBuffer(const std::vector<QChar>& buffer) override;
    QChar charAt(std::uint64_t index) const override;
    void setCharAt(std::uint64_t index, QChar character) override;
    const MetaDataList& data() const override;
    void setData(const MetaDataList& data) override;
    QSize size() const override;
    void setSize(const QSize& size) override;

private:
    CodeUnitText m_textBuffer;
    FieldProperty<CodeUnitText> m_textBufferProperty{this, "textBuffer", m_textBuffer};
    MetaDataList m_data;
    // Read through setData, which connects the records and emits.
    serialization::MemberProperty<&UserDataString::m_data, &UserDataString::setData> m_dataProperty{
        this, "data", serialization::EmptyList::AsArray};
    exercise::Size m_size{-1, -1};
    FieldProperty<exercise::Size> m_sizeProperty{this, "size", m_size};
    // One per record, dropped before the records are.
    std::vector<nod::scoped_connection> m_connections;
};

} // namespace JXV::worksheet::model
