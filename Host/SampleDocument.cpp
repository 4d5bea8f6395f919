#include <Host/SampleDocument.h>

#include <Plinth/INodeFactory.h>
#include <Tessel/BaseItem.h>
#include <Tessel/IDocumentNode.h>
#include <Tessel/IDocumentPage.h>
#include <Tessel/IHyperlinkItem.h>
#include <Tessel/IInteractiveAssistanceSettingsFactory.h>
#include <Tessel/IMarginComponent.h>

#include <QByteArray>

namespace JXV::Host {

using namespace worksheet::model;

std::shared_ptr<INode> buildSampleDocument(INodeFactory& factory, int pageCount, int itemsPerPage)
{
    const auto document = INodeFactory::create<IDocumentNode>(&factory, IDocumentNode::NODE_TYPE_ID);
    document->setNiceName(QStringLiteral("Sample worksheet"));
    document->setSearchTags({QStringLiteral("sample"), QStringLiteral("links")});

    for (int p = 0; p < pageCount; ++p) {
        const auto page = INodeFactory::create<IDocumentPage>(&factory, IDocumentPage::NODE_TYPE_ID);
        page->setTeacherNote(QStringLiteral("Page %1").arg(p + 1));
        page->margin()->setLeft(20);
        page->margin()->setTop(25);
        document->hierarchy()->appendChild(page);

        for (int i = 0; i < itemsPerPage; ++i) {
            const auto link = INodeFactory::create<IHyperlinkItem>(&factory, IHyperlinkItem::NODE_TYPE_ID);
            if (i % 2 == 0)
                link->setUrl(QStringLiteral("https://example.org/worksheets/%1/%2").arg(p).arg(i));
            else
                link->setInternalPageLink((p + 1) % pageCount);
            if (const auto item = std::dynamic_pointer_cast<BaseItem>(link))
                item->shape()->apply(QRect(40 + 10 * i, 60 + 90 * i, 300, 40), i % 4 == 3 ? 15.0f : 0.0f);
            page->hierarchy()->appendChild(link);
        }
    }
    return document;
}

std::shared_ptr<INode> buildTabletSampleDocument(INodeFactory& factory,
                                                 const IInteractiveAssistanceSettingsFactory& settingsFactory)
{
    const auto root = buildSampleDocument(factory);
    const auto document = std::dynamic_pointer_cast<IDocumentNode>(root);
    document->setOutputTarget(OutputTarget::Tablet);
    if (!document->interactiveAssistanceSettings()) {
        const auto settings = settingsFactory.create();
        settings->setVoiceAssistance(IInteractiveAssistanceSettings::OptionalBool::enabled);
        settings->setShowOnlyValidSolutions(IInteractiveAssistanceSettings::OptionalBool::disabled);
        document->setInteractiveAssistanceSettings(settings);
    }

    // A 1 x 1 PNG shown in place of the first item where it cannot be shown itself.
    static const QByteArray png = QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg==");
    const auto firstItem = std::dynamic_pointer_cast<BaseItem>(root->hierarchy()->child(0)->hierarchy()->child(0));
    firstItem->setReplacementImageData(std::make_shared<QByteArray>(png));
    return root;
}

std::string emptyPagesDocumentText(int pageCount)
{
    std::string text = R"({"format":"VelmoraDocumentTree","formatVersion":1,)"
                       R"("root":{"type":"DOCUMENT","node":{},"children":[)";
    for (int p = 0; p < pageCount; ++p)
        text += p == 0 ? R"({"type":"DOCUMENTPAGE","node":{}})" : R"(,{"type":"DOCUMENTPAGE","node":{}})";
    text += "]}}";
    return text;
}

} // namespace JXV::Host
