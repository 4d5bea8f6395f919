// IUserDataString, the content of a character grid: UTF-16 code units with one record per character.
#pragma once

#include <Tessel/IUserDataStringMetaData.h>

#include <Serialization/ISerializationObject.h>
#include <Serialization/PropertyEquality.h>

#include <Core/IChangedSignaler.h>

#include <QChar>
#include <QSize>

#include <cstdint>
#include <memory>
#include <vector>

namespace JXV::worksheet::model {

// The content of a character grid: UTF-16 code units, one metadata record per character and the
// grid's size. The three are kept as stored, unrelated: a stored file may hold a buffer, a record
// list and a size that do not agree, so users check an index against each of them before use.
class IUserDataString : public virtual serialization::ISerializationObject,
                        public virtual IChangedSignaler,
                        public serialization::PropertyEquality<IUserDataString>
{
public:
    using MetaDataList = std::vector<std::shared_ptr<IUserDataStringMetaData>>;

    ~IUserDataString() override = default;

    // A deep copy: new records equal to the other's. Always exactly one change signal.
    virtual IUserDataString& operator=(const IUserDataString& other) = 0;
    virtual std::vector<QChar> textBuffer() const = 0;
    // The buffer alone; the records stay as they are.
    virtual void setTextBuffer(const std::vector<QChar>& buffer) = 0;
    // U+0000 at or beyond the end.
    virtual QChar charAt(std::uint64_t index) const = 0;
    // Replaces a unit inside the buffer; the buffer never grows.
    virtual void setCharAt(std::uint64_t index, QChar character) = 0;
    virtual const MetaDataList& data() const = 0;
    // Adopts the records (a null one becomes a default record), forwards their changes and emits
    // once, whether or not the list differs.
    virtual void setData(const MetaDataList& data) = 0;
    virtual QSize size() const = 0;
    virtual void setSize(const QSize& size) = 0;

protected:
    IUserDataString() = default;
    IUserDataString(const IUserDataString&) = default;
};

} // namespace JXV::worksheet::model
