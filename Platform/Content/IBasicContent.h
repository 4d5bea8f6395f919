#pragma once

#include <Content/IContent.h>

#include <QString>

namespace JXV::content {

// A content that stands for one file of data (a picture, a sound), identified by its checksum.
class IBasicContent : public virtual IContent
{
public:
    ~IBasicContent() override = default;

    virtual QString checksum() const = 0;
};

} // namespace JXV::content
