// ITableXTextSizeCalculator ("TABLE_TEXT_SIZE_CALCULATOR"), the host's measuring of cell texts.
#pragma once

#include <Core/IRegisteredObject.h>

#include <memory>

namespace JXV::worksheet::model::tableX {

class TableXTextContent;

// The host's measuring of cell texts ("TABLE_TEXT_SIZE_CALCULATOR"), in table units.
class ITableXTextSizeCalculator : public virtual IRegisteredObject
{
public:
    static constexpr const char* ID = "TABLE_TEXT_SIZE_CALCULATOR";

    ~ITableXTextSizeCalculator() override = default;

    // The height the text needs laid out at width.
    virtual double calculateHeight(const std::shared_ptr<const TableXTextContent>& content, double width) const = 0;
    // The width the text would like, given its box's present width.
    virtual double calculateIdealWidth(const std::shared_ptr<const TableXTextContent>& content,
                                       double currentWidth) const = 0;
    // The smallest width the text can be laid out at.
    virtual double calculateMinWidth(const std::shared_ptr<const TableXTextContent>& content) const = 0;
};

} // namespace JXV::worksheet::model::tableX
