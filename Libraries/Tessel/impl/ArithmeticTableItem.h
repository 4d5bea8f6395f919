#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/IArithmeticTableItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Plinth/Comparable.h>

#include <Serialization/SerializationProperty.h>

#include <nod/nod.hpp>

#include <memory>

namespace JXV::worksheet::model {

// Writes no "$(type)". Its first colour theme stays its theme for good: later themes are copied into
// it, and every change of it is relayed as the item's own change.
class JXV_TESSEL_EXPORT ArithmeticTableItem : public virtual IArithmeticTableItem,
                                              public BaseItem,
                                              public Comparable<ArithmeticTableItem, INode>
{
public:
    // Without a theme until the first one is set.
    ArithmeticTableItem();
    ~ArithmeticTableItem() override;

    const QString& type() const override;

    exercise::ArithmeticOperation arithmeticOperation() const override;
    void setArithmeticOperation(exercise::ArithmeticOperation operation) override;
    int xValueCount() const override;
    void setXValueCount(int count) override;
    int yValueCount() const override;
    void setYValueCount(int count) override;
    bool showSolutionInManualMode() const override;
    void setShowSolutionInManualMode(bool show) override;
    std::shared_ptr<IItemColorTheme> colorTheme() const override;

    // Null and the held theme change nothing; the theme is adopted when the item has none, else
    // its values are copied into the held one. Emits nothing itself: the relay reports a change.
    void setColorTheme(std::shared_ptr<IItemColorTheme> theme);
    void connectColorThemeSignal();

    bool equals(const AbstractNode& other) const;

    using Comparable<ArithmeticTableItem, INode>::operator==;
    using Comparable<ArithmeticTableItem, INode>::operator!=;

private:
    nod::scoped_connection m_colorThemeConnection;
    exercise::ArithmeticOperation m_arithmeticOperation = exercise::ArithmeticOperation::Addition;
    FieldProperty<exercise::ArithmeticOperation> m_propYarithmeticOperation{this, "arithmeticOperation",
                                                                            m_arithmeticOperation};
    int m_xValueCount = 3;
    FieldProperty<int> m_propYxValueCount{this, "xValueCount", m_xValueCount};
    int m_yValueCount = 3;
    FieldProperty<int> m_propYyValueCount{this, "yValueCount", m_yValueCount};
    bool m_showSolutionInManualMode = true;
    FieldProperty<bool> m_propYshowSolutionInManualMode{this, "showSolutionInManualMode", m_showSolutionInManualMode};
    // Compared by value; a document without the key keeps the theme.
    std::shared_ptr<IItemColorTheme> m_colorTheme;
    serialization::MemberProperty<&ArithmeticTableItem::m_colorTheme, &ArithmeticTableItem::setColorTheme>
        m_propYcolorTheme{this, "colorTheme"};
};

} // namespace JXV::worksheet::model
