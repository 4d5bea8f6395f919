// The events a source records when reading its catalogue succeeded or failed.
#pragma once

#include <Core/AbstractEventDesc.h>

#include <string>

namespace JXV::content {

// Recorded in a source's event history when reading its catalogue ended well.
class SourceInitializationSucceededEventDesc : public AbstractEventDesc
{
public:
    SourceInitializationSucceededEventDesc() : AbstractEventDesc(Success) {}
    std::string type() const override { return "SourceInitializationSucceededEventDesc"; }
};

// Recorded in a source's event history when its catalogue could not be read; the text says why.
class SourceInitializationFailedEventDesc : public AbstractEventDesc
{
public:
    explicit SourceInitializationFailedEventDesc(QString reason) : AbstractEventDesc(Failure, std::move(reason)) {}
    std::string type() const override { return "SourceInitializationFailedEventDesc"; }
};

} // namespace JXV::content
