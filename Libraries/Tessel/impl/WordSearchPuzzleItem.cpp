#include <Tessel/impl/WordSearchPuzzleItem.h>

#include <Tessel/AbstractExerciseItemFactory.h>
#include <Tessel/LegacyJsonMigration.h>
#include <Tessel/impl/NodeFactoryRegistrator.h>
#include <Tessel/impl/TextBoxFamilyFactory.h>

#include <Drillforge/WordSearchPuzzle/WordSearchPuzzleDrillforge.h>
#include <Drillforge/WordSearchPuzzle/WordSearchPuzzleExercise.h>
#include <Drillforge/WordSearchPuzzle/WordSearchPuzzleExerciseConfig.h>

namespace JXV::worksheet::model {

// Defined before the registrators, which read it while the library loads.
const QString IWordSearchPuzzleItem::NODE_TYPE_ID = QStringLiteral("WORDSEARCHPUZZLE_ITEM");
const std::string WordSearchPuzzleItem::s_objectTypeID = "WordSearchPuzzleItem";

WordSearchPuzzleItem::WordSearchPuzzleItem(std::shared_ptr<exercise::IWordSearchPuzzleExercise> exercise)
    : TypedExerciseItemX(std::move(exercise), ResultGeneratorOnly)
{
}

WordSearchPuzzleItem::~WordSearchPuzzleItem() = default;

const QString& WordSearchPuzzleItem::type() const
{
    return IWordSearchPuzzleItem::NODE_TYPE_ID;
}

const std::string& WordSearchPuzzleItem::objectTypeID() const
{
    return s_objectTypeID;
}

void WordSearchPuzzleItem::init()
{
    m_fontConnection.disconnect();
    Signals::Signal<>* fontSignal = m_fontSignal.get();
    m_fontConnection = baseFontProperties()->changedSignal().connect([fontSignal] { fontSignal->emit(); });
}

void WordSearchPuzzleItem::setAppendedSolutionsVisibility(AppendedSolutionsVisibility visibility)
{
    m_appendedSolutionsVisibility = visibility;
}

void WordSearchPuzzleItem::setSolutionFontSize(int size)
{
    m_solutionFontSize = size;
}

void WordSearchPuzzleItem::resetSolutionFontSize()
{
    m_solutionFontSize.reset();
}

std::shared_ptr<IFontProperties> WordSearchPuzzleItem::fontProperties() const
{
    return baseFontProperties();
}

void WordSearchPuzzleItem::setFontProperties(std::shared_ptr<const IFontProperties> properties)
{
    baseFontProperties()->applyProperties(std::move(properties));
}

void WordSearchPuzzleItem::setGridSize(const exercise::GridSize& size, bool)
{
    typedExercise()->actualConfig()->setGridSize(size);
}

bool WordSearchPuzzleItem::equals(const AbstractNode& other) const
{
    return equalsExerciseItem(*this, other);
}

namespace {

// Makes "WORDSEARCHPUZZLE_ITEM" nodes and reads "WordSearchPuzzleItem" objects. Each item gets a new
// configuration bound to the words database and an exercise bound to the shared generator; both
// services are remembered weakly by this factory object, so the registry is asked again only once
// one of them has gone. Not for use across threads.
class WordSearchPuzzleItemFactory
    : public ItemSerializationFace<WordSearchPuzzleItem, SerializingItemFactory,
                                   legacyJsonMigration::migrateItemSubObjectsJson>
{
public:
    using ItemSerializationFace::ItemSerializationFace;

    // Empty for another type id, fetching nothing. A missing service throws the lookup's
    // BaseException, a gone registry one naming the type id; nothing is made then.
    std::shared_ptr<INode> createNode(QString type) const override
    {
        if (type != IWordSearchPuzzleItem::NODE_TYPE_ID)
            return nullptr;
        auto config = std::make_shared<exercise::WordSearchPuzzleExerciseConfig>(wordsDatabase(type));
        auto puzzle = std::make_shared<exercise::WordSearchPuzzleExercise>(std::move(config), generator(type));
        auto item = createItemOfType<WordSearchPuzzleItem>(type, std::move(puzzle));
        item->init();
        return item;
    }

private:
    std::shared_ptr<Wordling::IWordsByTopicDB> wordsDatabase(const QString& type) const
    {
        if (auto remembered = m_wordsDatabase.lock())
            return remembered;
        return exercise::wordsByTopicDatabase(registryForNewItem(type), m_wordsDatabase);
    }

    std::shared_ptr<const generator::IWordSearchPuzzleDrillforge> generator(const QString& type) const
    {
        return rememberedGenerator<generator::WordSearchPuzzleDrillforge>(
            m_generator, [this, &type] { return registryForNewItem(type); });
    }

    mutable std::weak_ptr<generator::IWordSearchPuzzleDrillforge> m_generator;
    mutable std::weak_ptr<Wordling::IWordsByTopicDB> m_wordsDatabase;
};

using WordSearchPuzzleItemFactoryRegistrator = NodeFactoryRegistrator<WordSearchPuzzleItemFactory>;
const WordSearchPuzzleItemFactoryRegistrator s_WordSearchPuzzleItemFactoryRegistrator(IWordSearchPuzzleItem::NODE_TYPE_ID);

using WordSearchPuzzleItemSerializationFactoryRegistrator =
    ExerciseItemSerializationFactoryRegistrator<WordSearchPuzzleItemFactory>;
const WordSearchPuzzleItemSerializationFactoryRegistrator s_WordSearchPuzzleItemSerializationFactoryRegistrator;

} // namespace

} // namespace JXV::worksheet::model
