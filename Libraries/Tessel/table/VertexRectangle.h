// VertexRectangle, a rectangle of the grid given by its four corner vertices.
#pragma once

#include <Tessel/TesselExport.h>
#include <Tessel/table/TableXVertex.h>

#include <memory>

namespace JXV::worksheet::model::tableX {

// A rectangle of the grid given by its four corner vertices.
struct JXV_TESSEL_EXPORT VertexRectangle
{
    std::shared_ptr<TableXVertex> topLeft;
    std::shared_ptr<TableXVertex> topRight;
    std::shared_ptr<TableXVertex> bottomLeft;
    std::shared_ptr<TableXVertex> bottomRight;

    // The corners line up (exact positions) and span a width and a height.
    bool isValid() const;
    double left() const;
    double right() const;
    double top() const;
    double bottom() const;
};

} // namespace JXV::worksheet::model::tableX
