/*
 * Ties the word problem item to its node type id: a file-local object registers the factory for
 * that id while the library loads, and createNode later builds the item through the base class.
 */
#include <Tessel/impl/WordProblemItemFactory.h>

#include <Tessel/impl/NodeFactoryRegistrator.h>
#include <Tessel/impl/WordProblemItem.h>

namespace JXV::worksheet::model {

// Defined before the registrator, which reads it while the library loads.
const QString IWordProblemItem::NODE_TYPE_ID = QStringLiteral("WORDPROBLEM_ITEM");

using WordProblemItemFactoryRegistrator = NodeFactoryRegistrator<WordProblemItemFactory>;
// Nothing reads this object afterwards; constructing it is what registers the factory.
static const WordProblemItemFactoryRegistrator s_WordProblemItemFactoryRegistrator(IWordProblemItem::NODE_TYPE_ID);

WordProblemItemFactory::WordProblemItemFactory(const std::shared_ptr<IObjectRegistry>& registry)
    : AbstractItemFactory(registry)
{
}

WordProblemItemFactory::~WordProblemItemFactory() = default;

std::shared_ptr<INode> WordProblemItemFactory::createNode(QString type) const
{
    return createItemOfType<WordProblemItem>(type);
}

} // namespace JXV::worksheet::model
