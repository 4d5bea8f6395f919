/*
 * Presents a word search exercise as a worksheet item and adds how its solutions are shown and a
 * font signal of its own. Font reads and writes go to the base font object, whose changes reach
 * this item's signal only once init() has joined the two, so the factory calls init() before it
 * hands an item out. The two solution settings are plain fields, each bound to a property under a
 * fixed key.
 */
#pragma once

#include <Tessel/IWordSearchPuzzleItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/TypedExerciseItemX.h>
#include <Tessel/impl/FieldProperty.h>

#include <Plinth/Comparable.h>

#include <Core/Signals/Signal.h>

#include <nod/nod.hpp>

#include <memory>
#include <optional>
#include <string>

namespace JXV::worksheet::model {

// Writes "$(type)" "WordSearchPuzzleItem", the base keys, its exercise, then its own two keys.
class JXV_TESSEL_EXPORT WordSearchPuzzleItem : public virtual IWordSearchPuzzleItem,
                                               public TypedExerciseItemX<exercise::IWordSearchPuzzleExercise>,
                                               public Comparable<WordSearchPuzzleItem, INode>
{
public:
    using NodeInterface = IWordSearchPuzzleItem;

    static const std::string s_objectTypeID;

    // Subscribes to nothing: init() follows the base font.
    explicit WordSearchPuzzleItem(std::shared_ptr<exercise::IWordSearchPuzzleExercise> exercise);
    ~WordSearchPuzzleItem() override;

    const QString& type() const override;
    const std::string& objectTypeID() const override;

    // (Re)connects the font signal to the base font's change signal.
    void init();

    AppendedSolutionsVisibility appendedSolutionsVisibility() const override { return m_appendedSolutionsVisibility; }
    void setAppendedSolutionsVisibility(AppendedSolutionsVisibility visibility) override;
    // Derived from the optional, so the two cannot disagree: after setSolutionFontSize(12) this is
    // false, after resetSolutionFontSize() it is true again.
    bool autoAdjustSolutionFontSize() const override { return !m_solutionFontSize; }
    void setSolutionFontSize(int size) override;
    void resetSolutionFontSize() override;
    std::optional<int> solutionFontSize() const override { return m_solutionFontSize; }
    std::shared_ptr<IFontProperties> fontProperties() const override;
    // Passes the values to the existing base font object instead of replacing it, so the
    // connection made by init() stays in place.
    void setFontProperties(std::shared_ptr<const IFontProperties> properties) override;
    Signals::Signal<>& fontPropertiesChangedSignal() override { return *m_fontSignal; }
    // The flag has no effect; the size goes straight to the exercise's configuration.
    void setGridSize(const exercise::GridSize& size, bool flag) override;

    bool equals(const AbstractNode& other) const;

    using Comparable<WordSearchPuzzleItem, INode>::operator==;
    using Comparable<WordSearchPuzzleItem, INode>::operator!=;

private:
    std::shared_ptr<Signals::Signal<>> m_fontSignal = std::make_shared<Signals::Signal<>>();
    AppendedSolutionsVisibility m_appendedSolutionsVisibility = AppendedSolutionsVisibility::hide;
    FieldProperty<AppendedSolutionsVisibility> m_appendedSolutionsVisibilityProperty{
        this, "appendedSolutionsVisibility", m_appendedSolutionsVisibility};
    // Empty: the size follows the grid.
    std::optional<int> m_solutionFontSize;
    FieldProperty<std::optional<int>> m_solutionFontSizeProperty{this, "solutionFontSize", m_solutionFontSize};
    // Declared after m_fontSignal so that it is destroyed, and disconnects, first: the connected
    // lambda holds a bare pointer to that signal.
    nod::scoped_connection m_fontConnection;
};

} // namespace JXV::worksheet::model
