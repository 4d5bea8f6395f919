/*
 * Defines a number triangle item as a base item plus two serialized settings, without the owned
 * font that the ray and wheel items carry. The settings have in-class defaults, so the constructor
 * has no values to fill in.
 */
#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/INumberTriangleItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>

#include <Plinth/Comparable.h>

#include <Serialization/SerializationProperty.h>

namespace JXV::worksheet::model {

// Writes no "$(type)".
class JXV_TESSEL_EXPORT NumberTriangleItem : public virtual INumberTriangleItem,
                                          public BaseItem,
                                          public Comparable<NumberTriangleItem, INode>
{
public:
    NumberTriangleItem();
    ~NumberTriangleItem() override;

    const QString& type() const override;

    exercise::ArithmeticOperation arithmeticOperation() const override;
    void setArithmeticOperation(exercise::ArithmeticOperation value) override;
    bool showSolutionInManualMode() const override;
    void setShowSolutionInManualMode(bool value) override;

    bool equals(const AbstractNode& other) const;

    using Comparable<NumberTriangleItem, INode>::operator==;
    using Comparable<NumberTriangleItem, INode>::operator!=;

private:
    // Must stay above its property, which receives this field during construction. New triangles
    // start with Addition.
    exercise::ArithmeticOperation m_arithmeticOperation = exercise::ArithmeticOperation::Addition;
    FieldProperty<exercise::ArithmeticOperation> m_propYarithmeticOperation{this, "arithmeticOperation",
                                                                        m_arithmeticOperation};
    // Starts as true, so reading data that lacks this key into a new item can leave the solution
    // shown; a stored false has to be written out to survive.
    bool m_showSolutionInManualMode = true;
    FieldProperty<bool> m_propYshowSolutionInManualMode{this, "showSolutionInManualMode", m_showSolutionInManualMode};
};

} // namespace JXV::worksheet::model
