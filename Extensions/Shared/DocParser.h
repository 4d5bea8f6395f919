// DocParser, the reader of one file form: load, then ask for the preview bytes.
#pragma once

#include <QByteArray>
#include <QUrl>

#include <optional>

namespace JxvShared {

// A reader of one file form: construct from the file's URL, load, then ask for the preview bytes.
class DocParser
{
public:
    virtual ~DocParser() = default;
    // True when the file was read far enough to know its preview.
    virtual bool load() = 0;
    virtual std::optional<QByteArray> imageData() const = 0;
};

} // namespace JxvShared
