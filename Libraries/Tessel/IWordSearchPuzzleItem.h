// IWordSearchPuzzleItem, a word search on a page.
#pragma once

#include <Tessel/IFontProperties.h>
#include <Tessel/ITypedExerciseItemX.h>
#include <Tessel/TesselExport.h>

#include <Drillforge/WordSearchPuzzle/GridSize.h>
#include <Drillforge/WordSearchPuzzle/IWordSearchPuzzleExercise.h>

#include <Serialization/EnumNameTable.h>

#include <Core/Signals/Signal.h>

#include <QString>

#include <cstdint>
#include <memory>
#include <optional>

namespace JXV::worksheet::model {

// A word search on a page. Grid, words and seed are the exercise's, bound to the one shared
// word-search generator; the item keeps how its appended solutions are shown and their font size.
// Its own setters store silently: whoever calls them marks the document changed.
class JXV_TESSEL_EXPORT IWordSearchPuzzleItem : public virtual ITypedExerciseItemX<exercise::IWordSearchPuzzleExercise>
{
public:
    static const QString NODE_TYPE_ID;

    enum class AppendedSolutionsVisibility : std::int32_t
    {
        hide = 0,
        asSolution = 1,
        showAlways = 2
    };

    ~IWordSearchPuzzleItem() override = default;

    virtual AppendedSolutionsVisibility appendedSolutionsVisibility() const = 0;
    virtual void setAppendedSolutionsVisibility(AppendedSolutionsVisibility visibility) = 0;
    // True while no solution font size is set.
    virtual bool autoAdjustSolutionFontSize() const = 0;
    // Any size, stored unchecked.
    virtual void setSolutionFontSize(int size) = 0;
    virtual void resetSolutionFontSize() = 0;
    virtual std::optional<int> solutionFontSize() const = 0;
    // The base font itself, not a copy.
    virtual std::shared_ptr<IFontProperties> fontProperties() const = 0;
    // Copies the values into the base font; empty or the base font itself changes nothing.
    virtual void setFontProperties(std::shared_ptr<const IFontProperties> properties) = 0;
    // Emitted once per change of the base font, beside the item's change signal.
    virtual Signals::Signal<>& fontPropertiesChangedSignal() = 0;
    // Passed to the configuration, which raises each side below 2 to 2; the flag is not used.
    virtual void setGridSize(const exercise::GridSize& size, bool flag) = 0;
};

JXV_SERIALIZATION_ENUM(IWordSearchPuzzleItem::AppendedSolutionsVisibility,
                       {{IWordSearchPuzzleItem::AppendedSolutionsVisibility::hide, "hide"},
                        {IWordSearchPuzzleItem::AppendedSolutionsVisibility::asSolution, "asSolution"},
                        {IWordSearchPuzzleItem::AppendedSolutionsVisibility::showAlways, "showAlways"}})

} // namespace JXV::worksheet::model
