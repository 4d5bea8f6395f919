// IFontProperties, a persistent font record: the fields of a LOGFONT, the face name and a text colour.
#pragma once

#include <Serialization/ISerializationObject.h>
#include <Serialization/PropertyEquality.h>

#include <Core/IChangedSignaler.h>

#include <QString>

#include <memory>

namespace JXV::worksheet::model {

// A persistent font record: the fields of a LOGFONT with the face name as text, plus a text colour.
class IFontProperties : public virtual serialization::ISerializationObject,
                        public virtual IChangedSignaler,
                        public serialization::PropertyEquality<IFontProperties>
{
public:
    ~IFontProperties() override = default;

    virtual IFontProperties& operator=(const IFontProperties& other) = 0;
    // A new record with equal values, its own signal and no listeners.
    virtual std::shared_ptr<IFontProperties> copy() const = 0;
    // Takes the values of other; an empty pointer or this very record changes nothing.
    virtual void applyProperties(std::shared_ptr<const IFontProperties> other) = 0;

    virtual int height() const = 0;
    virtual void setHeight(int height) = 0;
    virtual int width() const = 0;
    virtual void setWidth(int width) = 0;
    virtual int escapement() const = 0;
    virtual void setEscapement(int escapement) = 0;
    virtual int orientation() const = 0;
    virtual void setOrientation(int orientation) = 0;
    virtual int weight() const = 0;
    virtual void setWeight(int weight) = 0;
    virtual unsigned char italic() const = 0;
    virtual void setItalic(unsigned char italic) = 0;
    virtual unsigned char underline() const = 0;
    virtual void setUnderline(unsigned char underline) = 0;
    virtual unsigned char strikeOut() const = 0;
    virtual void setStrikeOut(unsigned char strikeOut) = 0;
    virtual unsigned char charSet() const = 0;
    virtual void setCharSet(unsigned char charSet) = 0;
    virtual unsigned char outPrecision() const = 0;
    virtual void setOutPrecision(unsigned char outPrecision) = 0;
    virtual unsigned char clipPrecision() const = 0;
    virtual void setClipPrecision(unsigned char clipPrecision) = 0;
    virtual unsigned char quality() const = 0;
    virtual void setQuality(unsigned char quality) = 0;
    virtual unsigned char pitchAndFamily() const = 0;
    virtual void setPitchAndFamily(unsigned char pitchAndFamily) = 0;
    virtual QString faceName() const = 0;
    virtual void setFaceName(const QString& faceName) = 0;
    virtual unsigned int color() const = 0;
    virtual void setColor(unsigned int color) = 0;

protected:
    IFontProperties() = default;
    IFontProperties(const IFontProperties&) = default;
};

} // namespace JXV::worksheet::model
