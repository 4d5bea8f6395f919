// INumberOperationsItemConfig, the layout of a number operations item.
#pragma once

#include <Serialization/ISerializationObject.h>
#include <Serialization/PropertyEquality.h>

#include <Core/IChangedSignaler.h>

namespace JXV::worksheet::model {

// The layout of a number operations item: columns, blocks per column, rows per block, and whether
// remainder fields are shown. Counts are stored as given, zero and negative ones included.
class INumberOperationsItemConfig : public virtual serialization::ISerializationObject,
                                    public virtual IChangedSignaler,
                                    public serialization::PropertyEquality<INumberOperationsItemConfig>
{
public:
    ~INumberOperationsItemConfig() override = default;

    // Copies the four values through the setters: at most one change signal.
    virtual INumberOperationsItemConfig& operator=(const INumberOperationsItemConfig& other) = 0;

    virtual int numColumns() const = 0;
    virtual void setNumColumns(int count) = 0;
    virtual int numBlocksPerColumn() const = 0;
    virtual void setNumBlocksPerColumn(int count) = 0;
    virtual int numRowsPerBlock() const = 0;
    virtual void setNumRowsPerBlock(int count) = 0;
    virtual bool showRemainderFields() const = 0;
    virtual void setShowRemainderFields(bool show) = 0;
    // Columns × blocks per column × rows per block; 0 when the product leaves int.
    virtual int rowCount() const = 0;

protected:
    INumberOperationsItemConfig() = default;
    INumberOperationsItemConfig(const INumberOperationsItemConfig&) = default;
};

} // namespace JXV::worksheet::model
