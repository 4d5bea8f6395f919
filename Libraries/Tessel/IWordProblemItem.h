// IWordProblemItem, a word problem on a page: the problem, its settings and its sections' layout.
#pragma once

#include <Tessel/IItem.h>
#include <Tessel/IWordProblemExerciseConfig.h>
#include <Tessel/IWordProblemExerciseData.h>
#include <Tessel/TesselExport.h>
#include <Tessel/WordProblem.h>

#include <Serialization/EnumNameTable.h>

#include <QString>

#include <cstdint>
#include <map>
#include <memory>

namespace JXV::worksheet::model {

// A word problem on a page: the problem the host fills in, the settings it was chosen by, and how
// its question, calculation and answer sections and its picture placeholder are laid out. Its
// solutions are the problem's final solution values.
class JXV_TESSEL_EXPORT IWordProblemItem : public virtual IItem
{
public:
    static const QString NODE_TYPE_ID;

    enum class Section : std::int32_t
    {
        Question = 0,
        Calculation = 1,
        Answer = 2
    };

    ~IWordProblemItem() override = default;

    // The item's own problem: a change made through it is the item's.
    virtual std::shared_ptr<IWordProblemExerciseData> generatedData() const = 0;
    // Which sections are shown; a new item has no entries, and none is ever filled in.
    virtual std::map<Section, bool> sectionVisibilityState() const = 0;
    virtual void setSectionVisibilityState(const std::map<Section, bool>& state) = 0;
    virtual bool imagePlaceholderVisible() const = 0;
    virtual void setImagePlaceholderVisible(bool visible) = 0;
    virtual int imagePlaceholderHeight() const = 0;
    virtual void setImagePlaceholderHeight(int height) = 0;
    virtual WordProblem::Language labelLanguage() const = 0;
    virtual void setLabelLanguage(WordProblem::Language language) = 0;
    virtual int numCalculationLines() const = 0;
    virtual void setNumCalculationLines(int count) = 0;
    virtual bool showImagePlaceholderFrame() const = 0;
    virtual void setShowImagePlaceholderFrame(bool show) = 0;
    virtual bool manualGridSizeMode() const = 0;
    virtual void setManualGridSizeMode(bool manual) = 0;
    virtual int manualCalculationCellWidth() const = 0;
    virtual void setManualCalculationCellWidth(int width) = 0;
    virtual int manualCalculationCellHeight() const = 0;
    virtual void setManualCalculationCellHeight(int height) = 0;
    // The item's own settings: a change made through them is the item's.
    virtual std::shared_ptr<IWordProblemExerciseConfig> exerciseConfig() const = 0;
};

// A section outside the table is written as "question"; anything that is no name reads as Question.
JXV_SERIALIZATION_ENUM(IWordProblemItem::Section, {{IWordProblemItem::Section::Question, "question"},
                                                   {IWordProblemItem::Section::Calculation, "calculation"},
                                                   {IWordProblemItem::Section::Answer, "answer"}})

} // namespace JXV::worksheet::model
