// IUserDataStringMetaData, the display attributes of one character of a character grid.
#pragma once

#include <Serialization/ISerializationObject.h>
#include <Serialization/PropertyEquality.h>

#include <Core/IChangedSignaler.h>

#include <QColor>
#include <QFlags>
#include <Qt>

namespace JXV::worksheet::model {

// The display attributes of one character of a character grid: a free byte, a cell background,
// a solution mark and the cell edges drawn thick.
class IUserDataStringMetaData : public virtual serialization::ISerializationObject,
                                public virtual IChangedSignaler,
                                public serialization::PropertyEquality<IUserDataStringMetaData>
{
public:
    ~IUserDataStringMetaData() override = default;

    // Copies the four values through the setters (the colour as a QColor): at most one change signal.
    virtual IUserDataStringMetaData& operator=(const IUserDataStringMetaData& other) = 0;
    virtual unsigned char userData() const = 0;
    virtual void setUserData(unsigned char userData) = 0;
    // Invalid, with all components 0, when a stored component lies outside 0..255.
    virtual QColor backgroundColor() const = 0;
    virtual void setBackgroundColor(const QColor& color) = 0;
    virtual bool isSolution() const = 0;
    virtual void setIsSolution(bool isSolution) = 0;
    virtual QFlags<Qt::Edge> thickBorders() const = 0;
    virtual void setThickBorders(QFlags<Qt::Edge> edges) = 0;

protected:
    IUserDataStringMetaData() = default;
    IUserDataStringMetaData(const IUserDataStringMetaData&) = default;
};

} // namespace JXV::worksheet::model
