#pragma once

#include <Tessel/BaseItem.h>
#include <Tessel/IWordProblemItem.h>
#include <Tessel/TesselExport.h>
#include <Tessel/impl/FieldProperty.h>
#include <Tessel/impl/WordProblemExerciseConfig.h>
#include <Tessel/impl/WordProblemExerciseData.h>

#include <Plinth/Comparable.h>

#include <Serialization/SerializationProperty.h>

#include <nod/nod.hpp>

#include <map>
#include <memory>
#include <string_view>

namespace JXV::worksheet::model {

// Writes no "$(type)". Its problem and settings are made with it and kept for good: later ones are
// copied into them, and every change of either is relayed as the item's own change. Equal to another
// word problem item when every property, the base item's included, is equal.
class JXV_TESSEL_EXPORT WordProblemItem : public virtual IWordProblemItem,
                                          public BaseItem,
                                          public Comparable<WordProblemItem, INode>
{
public:
    using SectionMap = std::map<Section, bool>;

    WordProblemItem();
    ~WordProblemItem() override;

    const QString& type() const override;

    // Only while the result generator is active, and only from the item's own problem.
    bool hasSolutions() const override;
    QList<QString> solutions() const override;

    std::shared_ptr<IWordProblemExerciseData> generatedData() const override;
    SectionMap sectionVisibilityState() const override;
    void setSectionVisibilityState(const SectionMap& state) override;
    bool imagePlaceholderVisible() const override;
    void setImagePlaceholderVisible(bool visible) override;
    int imagePlaceholderHeight() const override;
    void setImagePlaceholderHeight(int height) override;
    WordProblem::Language labelLanguage() const override;
    void setLabelLanguage(WordProblem::Language language) override;
    int numCalculationLines() const override;
    void setNumCalculationLines(int count) override;
    bool showImagePlaceholderFrame() const override;
    void setShowImagePlaceholderFrame(bool show) override;
    bool manualGridSizeMode() const override;
    void setManualGridSizeMode(bool manual) override;
    int manualCalculationCellWidth() const override;
    void setManualCalculationCellWidth(int width) override;
    int manualCalculationCellHeight() const override;
    void setManualCalculationCellHeight(int height) override;
    std::shared_ptr<IWordProblemExerciseConfig> exerciseConfig() const override;

    // Copy the values into the item's own object; empty or the item's own object does nothing.
    void setGeneratedData(const std::shared_ptr<IWordProblemExerciseData>& data);
    void setExerciseConfig(const std::shared_ptr<IWordProblemExerciseConfig>& config);
    // Relays the changes of the problem and of the settings as the item's own.
    void connectSignals();

    bool equals(const WordProblemItem& other) const;

    using Comparable<WordProblemItem, INode>::operator==;
    using Comparable<WordProblemItem, INode>::operator!=;

private:
    // [[name, flag], ...] in section order. Reading refuses anything but an array of pairs, keeping
    // the map, so a damaged value never reads as an empty map; a section named twice counts once,
    // by its first pair.
    class SectionMapProperty : public FieldProperty<SectionMap>
    {
    public:
        SectionMapProperty(serialization::AbstractSerializationPropContainer* owner, std::string_view name,
                           SectionMap& field);
        void fromJson(const serialization::JsonPointer& path, const serialization::Json& json,
                      serialization::DeSerializer* deserializer) override;
    };

    // Reading fills the held objects where it can, instead of copying new ones.
    bool readGeneratedDataInPlace(const serialization::JsonPointer& path, const serialization::Json& json,
                                  serialization::DeSerializer& reader);
    bool readExerciseConfigInPlace(const serialization::JsonPointer& path, const serialization::Json& json,
                                   serialization::DeSerializer& reader);

    nod::scoped_connection m_dataConnection;
    nod::scoped_connection m_configConnection;
    // Compared by value; a document without the key keeps the object.
    std::shared_ptr<IWordProblemExerciseData> m_generatedData = std::make_shared<WordProblemExerciseData>();
    serialization::HeldObjectProperty<&WordProblemItem::m_generatedData, &WordProblemItem::setGeneratedData,
                                      &WordProblemItem::readGeneratedDataInPlace>
        m_propYgeneratedData{this, "generatedData"};
    SectionMap m_sectionVisibilityState;
    SectionMapProperty m_propYsectionVisibilityState{this, "sectionVisibilityState", m_sectionVisibilityState};
    bool m_imagePlaceholderVisible = false;
    FieldProperty<bool> m_propYimagePlaceholderVisible{this, "imagePlaceholderVisible", m_imagePlaceholderVisible};
    int m_imagePlaceholderHeight = 2000;
    FieldProperty<int> m_propYimagePlaceholderHeight{this, "imagePlaceholderHeight", m_imagePlaceholderHeight};
    WordProblem::Language m_labelLanguage = WordProblem::Language::German;
    FieldProperty<WordProblem::Language> m_propYlabelLanguage{this, "labelLanguage", m_labelLanguage};
    int m_numCalculationLines = 0;
    FieldProperty<int> m_propYnumCalculationLines{this, "numCalculationLines", m_numCalculationLines};
    bool m_showImagePlaceholderFrame = true;
    FieldProperty<bool> m_propYshowImagePlaceholderFrame{this, "showImagePlaceholderFrame",
                                                         m_showImagePlaceholderFrame};
    bool m_manualGridSizeMode = false;
    FieldProperty<bool> m_propYmanualGridSizeMode{this, "manualGridSizeMode", m_manualGridSizeMode};
    int m_manualCalculationCellWidth = 500;
    FieldProperty<int> m_propYmanualCalculationCellWidth{this, "manualCalculationCellWidth",
                                                         m_manualCalculationCellWidth};
    int m_manualCalculationCellHeight = 500;
    FieldProperty<int> m_propYmanualCalculationCellHeight{this, "manualCalculationCellHeight",
                                                          m_manualCalculationCellHeight};
    std::shared_ptr<IWordProblemExerciseConfig> m_exerciseConfig = std::make_shared<WordProblemExerciseConfig>();
    serialization::HeldObjectProperty<&WordProblemItem::m_exerciseConfig, &WordProblemItem::setExerciseConfig,
                                      &WordProblemItem::readExerciseConfigInPlace>
        m_propYexerciseConfig{this, "exerciseConfig"};
};

} // namespace JXV::worksheet::model
