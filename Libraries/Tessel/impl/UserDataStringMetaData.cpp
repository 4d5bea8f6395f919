/*
 * Implements one metadata record: a byte of user data, a background colour, a solution flag and
 * the thick borders. The setters pass the record's changed signal to setAndNotify, and assignment
 * copies another record by calling them one after another.
 */
#include <Tessel/impl/SetAndNotify.h>
#include <Tessel/impl/UserDataStringMetaData.h>

#include <Serialization/DefaultSerializationFactory.h>

#include <Core/Signals/SignalDelayer.h>

namespace JXV::worksheet::model {

const std::string UserDataStringMetaData::s_objectTypeID = "UserDataStringMetaData";

static const serialization::SerializationFactoryRegistrator<UserDataStringMetaData>
    UserDataStringMetaDataSerializationFactoryRegistrator;

UserDataStringMetaData::UserDataStringMetaData() = default;

UserDataStringMetaData::~UserDataStringMetaData() = default;

const std::string& UserDataStringMetaData::objectTypeID() const
{
    return s_objectTypeID;
}

UserDataStringMetaData& UserDataStringMetaData::operator=(const IUserDataStringMetaData& other)
{
    // Held until the return, so that the four setters need not be announced one by one with the
    // record partly copied.
    const auto delayer = Signals::SignalDelayer::create(changedSignal());
    setUserData(other.userData());
    setBackgroundColor(other.backgroundColor());
    setIsSolution(other.isSolution());
    setThickBorders(other.thickBorders());
    return *this;
}

unsigned char UserDataStringMetaData::userData() const
{
    return m_userData;
}

void UserDataStringMetaData::setUserData(unsigned char userData)
{
    setAndNotify(m_userData, userData, changedSignal());
}

QColor UserDataStringMetaData::backgroundColor() const
{
    return m_backgroundColor.toQColor();
}

void UserDataStringMetaData::setBackgroundColor(const QColor& color)
{
    // Converted to the stored type before it is handed on with the field.
    setAndNotify(m_backgroundColor, Color(color), changedSignal());
}

bool UserDataStringMetaData::isSolution() const
{
    return m_isSolution;
}

void UserDataStringMetaData::setIsSolution(bool isSolution)
{
    setAndNotify(m_isSolution, isSolution, changedSignal());
}

QFlags<Qt::Edge> UserDataStringMetaData::thickBorders() const
{
    // The integer is taken as the flag bits directly: 3 gives top and left.
    return QFlags<Qt::Edge>(QFlag(m_thickBorders));
}

void UserDataStringMetaData::setThickBorders(QFlags<Qt::Edge> edges)
{
    // The reverse step: top and bottom, 1 | 8, are stored as 9.
    setAndNotify(m_thickBorders, static_cast<std::int32_t>(edges), changedSignal());
}

} // namespace JXV::worksheet::model
