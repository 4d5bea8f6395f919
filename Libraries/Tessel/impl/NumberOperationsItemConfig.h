#pragma once

#include <Tessel/INumberOperationsItemConfig.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Serialization/PropertyValue.h>

#include <string>

namespace JXV::worksheet::model {

class JXV_TESSEL_EXPORT NumberOperationsItemConfig : public serialization::PropertyValue<INumberOperationsItemConfig>
{
public:
    static const std::string s_objectTypeID;

    NumberOperationsItemConfig();
    // The three counts are stored without a signal; remainder fields stay off.
    NumberOperationsItemConfig(int numColumns, int numBlocksPerColumn, int numRowsPerBlock);
    // A copy has its own properties and its own signal, without the source's listeners.
    explicit NumberOperationsItemConfig(const INumberOperationsItemConfig& other);
    NumberOperationsItemConfig(const NumberOperationsItemConfig& other)
        : NumberOperationsItemConfig(static_cast<const INumberOperationsItemConfig&>(other))
    {
    }
    NumberOperationsItemConfig& operator=(const NumberOperationsItemConfig& other)
    {
        return *this = static_cast<const INumberOperationsItemConfig&>(other);
    }
    ~NumberOperationsItemConfig() override;

    const std::string& objectTypeID() const override;

    NumberOperationsItemConfig& operator=(const INumberOperationsItemConfig& other) override;
    int numColumns() const override;
    void setNumColumns(int count) override;
    int numBlocksPerColumn() const override;
    void setNumBlocksPerColumn(int count) override;
    int numRowsPerBlock() const override;
    void setNumRowsPerBlock(int count) override;
    bool showRemainderFields() const override;
    void setShowRemainderFields(bool show) override;
    int rowCount() const override;

    // Reads json as reading a new configuration and assigning it would: keys it lacks get a new
    // configuration's values, a change emits once, and a failure leaves the values as they were.
    void readInPlace(const serialization::JsonPointer& path, const serialization::Json& json,
                     serialization::DeSerializer* reader);

private:
    struct Values
    {
        int numColumns = 1;
        int numBlocksPerColumn = 1;
        int numRowsPerBlock = 1;
        bool showRemainderFields = false;

        bool operator==(const Values&) const = default;
    };

    Values m_values;
    FieldProperty<int> m_numColumnsProperty{this, "numColumns", m_values.numColumns};
    FieldProperty<int> m_numBlocksPerColumnProperty{this, "numBlocksPerColumn", m_values.numBlocksPerColumn};
    FieldProperty<int> m_numRowsPerBlockProperty{this, "numRowsPerBlock", m_values.numRowsPerBlock};
    FieldProperty<bool> m_showRemainderFieldsProperty{this, "showRemainderFields", m_values.showRemainderFields};
};

} // namespace JXV::worksheet::model
