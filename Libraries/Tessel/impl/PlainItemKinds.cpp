/*
 * Gathers the type ids and factory registrations of three item kinds: page frame, scriptable and
 * replacement image. Loading the library runs the registrators' constructors, each of which
 * receives its kind's id.
 */
#include <Tessel/impl/NodeFactoryRegistrator.h>
#include <Tessel/impl/PageFrameItem.h>
#include <Tessel/impl/ReplacementImageItem.h>
#include <Tessel/impl/ScriptableItem.h>

namespace JXV::worksheet::model {

// Defined before the registrators, which read them while the library loads.
const QString IPageFrameItem::NODE_TYPE_ID = QStringLiteral("PAGEFRAME_ITEM");
// Static members declared by the interfaces need exactly one definition in the program; a second
// one elsewhere would break the link.
const QString IScriptableItem::NODE_TYPE_ID = QStringLiteral("SCRIPTABLE_ITEM");
const QString IReplacementImageItem::NODE_TYPE_ID = QStringLiteral("REPLACEMENTIMAGE_ITEM");

using PageFrameItemFactoryRegistrator = NodeFactoryRegistrator<PageFrameItemFactory>;
static const PageFrameItemFactoryRegistrator s_PageFrameItemFactoryRegistrator(IPageFrameItem::NODE_TYPE_ID);
using ScriptableItemFactoryRegistrator = NodeFactoryRegistrator<ScriptableItemFactory>;
static const ScriptableItemFactoryRegistrator s_ScriptableItemFactoryRegistrator(IScriptableItem::NODE_TYPE_ID);
using ReplacementImageItemFactoryRegistrator = NodeFactoryRegistrator<ReplacementImageItemFactory>;
// Nothing here uses the object by name; it exists for what its constructor does.
static const ReplacementImageItemFactoryRegistrator
    s_ReplacementImageItemFactoryRegistrator(IReplacementImageItem::NODE_TYPE_ID);

} // namespace JXV::worksheet::model
