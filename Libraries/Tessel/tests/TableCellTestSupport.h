#pragma once

// Shared helpers of the table cell and content tests: a text size calculator with fixed answers that
// logs its calls, and grid lines with their crossings.

#include "ItemModelTestSupport.h"

#include <Tessel/table/Anchor.h>
#include <Tessel/table/AnchorCoords.h>
#include <Tessel/table/ITableXTextSizeCalculator.h>
#include <Tessel/table/TableXTextContent.h>
#include <Tessel/table/TableXVertex.h>

#include <Core/IRegisteredObject.h>

#include <memory>
#include <string>
#include <vector>

namespace JXV::worksheet::model::test {

// Answers fixed sizes and records each call by name ("height", "idealWidth", "minWidth").
class FakeTextSizeCalculator : public tableX::ITableXTextSizeCalculator, public AbstractRegisteredObject
{
public:
    using Content = std::shared_ptr<const tableX::TableXTextContent>;

    double calculateHeight(const Content&, double width) const override
    {
        calls.push_back("height");
        widths.push_back(width);
        return height;
    }
    double calculateIdealWidth(const Content&, double) const override
    {
        calls.push_back("idealWidth");
        return idealWidth;
    }
    double calculateMinWidth(const Content&) const override
    {
        calls.push_back("minWidth");
        return minWidth;
    }

    double height = 1.0;
    double idealWidth = 2.0;
    double minWidth = 1.0;
    mutable std::vector<std::string> calls;
    mutable std::vector<double> widths;
};

// A text content measured by calculator.
inline std::shared_ptr<tableX::TableXTextContent>
measuredText(const std::shared_ptr<const tableX::ITableXTextSizeCalculator>& calculator)
{
    auto content = std::make_shared<tableX::TableXTextContent>();
    content->setTextSizeCalculator(calculator);
    return content;
}

inline std::shared_ptr<tableX::TableXVertex> vertexAt(const std::shared_ptr<tableX::XAnchor>& x,
                                                     const std::shared_ptr<tableX::YAnchor>& y)
{
    return std::make_shared<tableX::TableXVertex>(tableX::AnchorCoords(x, y));
}

// Two x and two y grid lines and their four crossings.
struct GridBox
{
    GridBox(double left, double top, double right, double bottom)
        : leftLine(std::make_shared<tableX::XAnchor>(left)),
          rightLine(std::make_shared<tableX::XAnchor>(right)),
          topLine(std::make_shared<tableX::YAnchor>(top)),
          bottomLine(std::make_shared<tableX::YAnchor>(bottom)),
          topLeft(vertexAt(leftLine, topLine)),
          topRight(vertexAt(rightLine, topLine)),
          bottomLeft(vertexAt(leftLine, bottomLine)),
          bottomRight(vertexAt(rightLine, bottomLine))
    {
    }

    std::shared_ptr<tableX::XAnchor> leftLine;
    std::shared_ptr<tableX::XAnchor> rightLine;
    std::shared_ptr<tableX::YAnchor> topLine;
    std::shared_ptr<tableX::YAnchor> bottomLine;
    std::shared_ptr<tableX::TableXVertex> topLeft;
    std::shared_ptr<tableX::TableXVertex> topRight;
    std::shared_ptr<tableX::TableXVertex> bottomLeft;
    std::shared_ptr<tableX::TableXVertex> bottomRight;
};

} // namespace JXV::worksheet::model::test
