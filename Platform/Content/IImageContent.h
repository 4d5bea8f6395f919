// IImageContent, a picture, and IDataContent, a content whose data is held in memory as a value of its own type.
#pragma once

#include <Content/IBasicContent.h>

#include <QImage>

namespace JXV::content {

// A content whose data is held in memory as a value of its own type.
template <class T>
class IDataContent : public virtual IBasicContent
{
public:
    ~IDataContent() override = default;

    // The data as the content keeps it, valid while the content lives (never a temporary); throws
    // when the data cannot be read.
    virtual const T& data() const = 0;
};

// A picture. Whoever includes this needs Qt's Gui module.
class IImageContent : public virtual IDataContent<QImage>
{
public:
    ~IImageContent() override = default;
};

} // namespace JXV::content
