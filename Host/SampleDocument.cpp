/*
 * Builds sample worksheets and fills them with items of many kinds, each with values set in code.
 * buildSampleDocument comes first, as the other functions append to a page that must exist: page
 * index 1 for the shapes, index 0 for the rest. Each function creates an item through the factory,
 * gives it a rectangle through BaseItem and appends it to the page or a group. Fixed columns and
 * rows set the positions. addSampleCellPicture changes a table already on the page, so
 * addSampleTableItems has to run before it. The picture functions supply the image for the media
 * items.
 */
#include <Host/SampleDocument.h>

#include <Content/ImageContent.h>
#include <Plinth/IContentWrapper.h>

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>

#include <Plinth/INodeFactory.h>
#include <Tessel/BaseItem.h>
#include <Tessel/IArithmeticTableItem.h>
#include <Tessel/diagram/IDiagramItem.h>
#include <Tessel/diagram/IDiagramLegend.h>
#include <Tessel/IArrowImageItem.h>
#include <Tessel/IArrowShapeItem.h>
#include <Tessel/IBlockArrowShapeItem.h>
#include <Tessel/ICurvedArrowShapeItem.h>
#include <Tessel/ICurvedLineShapeItem.h>
#include <Tessel/IDiamondShapeItem.h>
#include <Tessel/IDynamicShapeItem.h>
#include <Tessel/IEllipseShapeItem.h>
#include <Tessel/IFractionPieShapeItem.h>
#include <Tessel/ILineShapeItem.h>
#include <Tessel/IPolygonShapeItem.h>
#include <Tessel/IRectShapeItem.h>
#include <Tessel/IRoundedRectShapeItem.h>
#include <Tessel/IShapeItem.h>
#include <Tessel/ISimpleCurvedArrowShapeItem.h>
#include <Tessel/ISimpleCurvedLineShapeItem.h>
#include <Tessel/IStarShapeItem.h>
#include <Tessel/ITriangleShapeItem.h>
#include <Tessel/IDecompositionExerciseItem.h>
#include <Tessel/IDocumentNode.h>
#include <Tessel/IDocumentPage.h>
#include <Tessel/IHundredNumberItem.h>
#include <Tessel/IHyperlinkItem.h>
#include <Tessel/IInteractiveAssistanceSettingsFactory.h>
#include <Tessel/IFormattedText.h>
#include <Tessel/IGeoboardItem.h>
#include <Tessel/IGraphicsItem.h>
#include <Tessel/IGraphicsPlaceholderItem.h>
#include <Tessel/IImageEffectsPipeline.h>
#include <Tessel/IGroupItem.h>
#include <Tessel/IPageFrameItem.h>
#include <Tessel/IQrCodeItem.h>
#include <Tessel/IReferenceLineItem.h>
#include <Tessel/IReplacementImageItem.h>
#include <Tessel/IScriptableItem.h>
#include <Tessel/IHandwritingLineItem.h>
#include <Tessel/IImageSolutionItem.h>
#include <Tessel/IAudioPlaybackItem.h>
#include <Tessel/IEquationEditorItem.h>
#include <Tessel/ILetterCloudItem.h>
#include <Tessel/IMagicSquareItem.h>
#include <Tessel/IMarginComponent.h>
#include <Tessel/IMathGridItem.h>
#include <Tessel/INumberChainItem.h>
#include <Tessel/INumberComparisonItem.h>
#include <Tessel/INumberHouseItem.h>
#include <Tessel/INumberOperationsItem.h>
#include <Tessel/INumberPyramidItem.h>
#include <Tessel/INumberRayItem.h>
#include <Tessel/INumberTriangleItem.h>
#include <Tessel/INumberWheelItem.h>
#include <Tessel/INumberingItem.h>
#include <Tessel/IOperatorFieldItem.h>
#include <Tessel/IPartialWrittenMethodsItem.h>
#include <Tessel/ISelfControlItem.h>
#include <Tessel/ISinglePartialWrittenMethodItem.h>
#include <Tessel/ISingleWrittenMethodItem.h>
#include <Tessel/ISolutionItem.h>
#include <Tessel/ISpeechBubbleItem.h>
#include <Tessel/ITenTwentyFrameItem.h>
#include <Tessel/ITextBoxEditorItem.h>
#include <Tessel/ITextBoxItem.h>
#include <Tessel/ITextGridItem.h>
#include <Tessel/IWordProblemExerciseConfig.h>
#include <Tessel/IWordProblemExerciseData.h>
#include <Tessel/IWordProblemItem.h>
#include <Tessel/IWordSearchPuzzleItem.h>
#include <Tessel/ITextLineEditorTextState.h>
#include <Tessel/ITextLineItem.h>
#include <Tessel/ITextTableItem.h>
#include <Tessel/ITimeItem.h>
#include <Tessel/IVerifiableNumberTableItem.h>
#include <Tessel/IWrittenMethodsItem.h>
#include <Tessel/CropEffect.h>
#include <Tessel/Geoboard.h>
#include <Tessel/HueColorizeEffect.h>
#include <Tessel/table/FrameFormats.h>
#include <Tessel/table/TableXGraphicsContent.h>
#include <Tessel/table/TableXItem.h>

#include <Drillforge/Geoboard/GeoboardRubberBand.h>
#include <Drillforge/NumberPyramid/NumberPyramidExerciseConfig.h>

#include <QByteArray>
#include <QLocale>
#include <QPointF>
#include <QRect>

#include <functional>
#include <utility>
#include <vector>

namespace JXV::Host {

using namespace worksheet::model;

namespace {

// A text line made by its factory, holding text as a teacher would type it.
std::shared_ptr<ITextLineItem> textLine(INodeFactory& factory, const QString& text)
{
    const auto line = INodeFactory::create<ITextLineItem>(&factory, ITextLineItem::NODE_TYPE_ID);
    // The text is kept in the line's state and not in the line itself. A state of another type is
    // passed over, and the line comes back without text.
    if (const auto state = std::dynamic_pointer_cast<ITextLineEditorTextState>(line->state()))
        state->setText(text);
    return line;
}

// A 1 x 1 PNG, a replacement image of the smallest kind.
std::shared_ptr<QByteArray> onePixelPng()
{
    // Each call decodes into a new array, so two items given this picture do not share their
    // bytes.
    return std::make_shared<QByteArray>(QByteArray::fromBase64(
        "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8DwHwAFBQIAX8jx0gAAAABJRU5ErkJggg=="));
}

// The lines the host fills a written calculation with, in the order the item reads them.
void appendTextLines(INodeFactory& factory, INode& item, const QStringList& texts)
{
    // Children are appended in list order behind those already there. Call it once per item, since
    // a second call would add to the lines and not replace them.
    for (const QString& text : texts)
        item.hierarchy()->appendChild(textLine(factory, text));
}

// The sample's picture, by its path and the name of the copy a document keeps of it for when its
// content cannot be found; shown when given.
void showSamplePicture(IContentWrapper& wrapper, const std::shared_ptr<content::IContent>& picture)
{
    // Path and fallback name are set even when picture is null, so the wrapper still says which
    // picture it stands for while it has no content.
    wrapper.setContentPath(SAMPLE_PICTURE_PATH);
    wrapper.setFallbackFileName("5f4dcc3b5aa765d61d8327deb882cf99.png");
    if (picture)
        wrapper.setContent(picture);
}

} // namespace

// Pages and links are appended in counting order, so child(p) is page p and its child(i) is link
// i. With a pageCount of 0 the document has no pages, and the functions that ask for child(0)
// cannot be used on it.
std::shared_ptr<INode> buildSampleDocument(INodeFactory& factory, int pageCount, int itemsPerPage)
{
    const auto document = INodeFactory::create<IDocumentNode>(&factory, IDocumentNode::NODE_TYPE_ID);
    document->setNiceName(QStringLiteral("Sample worksheet"));
    document->setSearchTags({QStringLiteral("sample"), QStringLiteral("links")});

    for (int p = 0; p < pageCount; ++p) {
        const auto page = INodeFactory::create<IDocumentPage>(&factory, IDocumentPage::NODE_TYPE_ID);
        // The note counts pages from 1, while the addresses and internal links below use the index
        // from 0.
        page->setTeacherNote(QStringLiteral("Page %1").arg(p + 1));
        page->margin()->setLeft(20);
        page->margin()->setTop(25);
        document->hierarchy()->appendChild(page);

        for (int i = 0; i < itemsPerPage; ++i) {
            const auto link = INodeFactory::create<IHyperlinkItem>(&factory, IHyperlinkItem::NODE_TYPE_ID);
            // Links alternate: items 0, 2, 4 lead to a web address and items 1, 3, 5 to the next
            // page. The remainder makes the last page point to the first: with three pages, page 2
            // links to (2 + 1) % 3 = 0. A single page links to itself.
            if (i % 2 == 0)
                link->setUrl(QStringLiteral("https://example.org/worksheets/%1/%2").arg(p).arg(i));
            else
                link->setInternalPageLink((p + 1) % pageCount);
            // Each link moves 10 right and 90 down, which leaves 50 free below its height of 40.
            // Item 3 lands at (70, 330) and, like every fourth one, passes 15 in place of 0 as the
            // second argument.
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
    // The same node seen through another interface, so changes made to document are changes to the
    // root that is returned.
    const auto document = std::dynamic_pointer_cast<IDocumentNode>(root);
    document->setOutputTarget(OutputTarget::Tablet);
    // The output target is set first, and settings the document holds at this point are kept. New
    // ones are created just when there are none.
    if (!document->interactiveAssistanceSettings()) {
        const auto settings = settingsFactory.create();
        settings->setVoiceAssistance(IInteractiveAssistanceSettings::OptionalBool::enabled);
        settings->setShowOnlyValidSolutions(IInteractiveAssistanceSettings::OptionalBool::disabled);
        document->setInteractiveAssistanceSettings(settings);
    }

    // Shown in place of the first item where it cannot be shown itself.
    const auto firstItem = std::dynamic_pointer_cast<BaseItem>(root->hierarchy()->child(0)->hierarchy()->child(0));
    firstItem->setReplacementImageData(onePixelPng());
    return root;
}

// Stacks eight text items in one column on the first page. They are added in row order, so a new
// item needs the next free row number.
void addSampleTextItems(INodeFactory& factory, INode& document)
{
    const auto page = document.hierarchy()->child(0);
    const auto add = [&](const std::shared_ptr<IItem>& item, int row) {
        // Rows are 700 apart and 600 high, which leaves a gap of 100: row 0 starts at y 600, and
        // row 7 at 5500 ends at 6100. An item that is no BaseItem is appended without a position.
        if (const auto base = std::dynamic_pointer_cast<BaseItem>(item))
            base->shape()->apply(QRect(500, 600 + 700 * row, 4000, 600), 0.0f);
        page->hierarchy()->appendChild(item);
    };

    const auto box = INodeFactory::create<ITextBoxItem>(&factory, ITextBoxItem::NODE_TYPE_ID);
    box->setVerticalAutoResize(false);
    box->frame()->setLineWidth(25);
    box->lineNumbers()->setIsActive(true);
    add(box, 0);

    const auto editor = INodeFactory::create<ITextBoxEditorItem>(&factory, ITextBoxEditorItem::NODE_TYPE_ID);
    editor->editorData()->setText("<p style=\"margin:0; line-height:100%;\">Wie heißt das Tier?</p>");
    editor->editorData()->setVerticalTextAlignment(VerticalAlignment::Center);
    editor->editorData()->setLineSpacing(1.5f);
    editor->setKeepDefaultIndentWidth(true);
    add(editor, 1);

    const auto numbering = INodeFactory::create<INumberingItem>(&factory, INumberingItem::NODE_TYPE_ID);
    numbering->lineNumbers()->setStartValue(5);
    add(numbering, 2);

    const auto lines = INodeFactory::create<IHandwritingLineItem>(&factory, IHandwritingLineItem::NODE_TYPE_ID);
    lines->setLineRatioType(IHandwritingLineItem::oneTwoOne);
    lines->setHouseVis(IHandwritingLineItem::bothSides);
    lines->setLineColor(QColor(0, 80, 160));
    lines->setLastMatchedFontName(QStringLiteral("Grundschrift"));
    add(lines, 3);

    const auto bubble = INodeFactory::create<ISpeechBubbleItem>(&factory, ISpeechBubbleItem::NODE_TYPE_ID);
    bubble->setShowThoughtCloud(true);
    bubble->setFillBackground(true);
    add(bubble, 4);

    const auto grid = INodeFactory::create<ITextGridItem>(&factory, ITextGridItem::NODE_TYPE_ID);
    grid->setCharSizeLP(QSize(600, 600));
    grid->setFontSizeAdjustMode(ITextGridItem::AutoAdjustGridSize);
    // Three by two makes six cells, and the buffer holds six characters, HUT and OPA when read in
    // threes. Change the size and the letters together.
    grid->content()->setSize(QSize(3, 2));
    grid->content()->setTextBuffer({QChar('H'), QChar('U'), QChar('T'), QChar('O'), QChar('P'), QChar('A')});
    add(grid, 5);

    const auto solution = INodeFactory::create<ISolutionItem>(&factory, ISolutionItem::NODE_TYPE_ID);
    // Two wrong answers in one string, with the semicolon between them.
    solution->setIncorrectSolutionsAsString(QStringLiteral("Hund;Katze"));
    solution->syllableColorizer()->setEnabled(true);
    // This frame may be missing, so it is tested first; the frames of the text box and the image
    // solution are used directly.
    if (const auto frame = solution->visualFrame())
        frame->setStyle(IVisualFrame::RoundedRect);
    add(solution, 6);

    const auto image = INodeFactory::create<IImageSolutionItem>(&factory, IImageSolutionItem::NODE_TYPE_ID);
    image->setPreviewRadius(750);
    image->frame()->setIsVisible(true);
    // The call adds an empty wrapper to the item and returns it. It receives just a file name and
    // no content.
    image->addNewIncorrectSolutionWrapper()->setFallbackFileName("wrong-answer.png");
    add(image, 7);
}

void addSampleCalculationItems(INodeFactory& factory, INode& document)
{
    const auto page = document.hierarchy()->child(0);
    // Rows are 1800 apart and 1500 high, so row 3 at y 6000 ends at 7500. The column runs from x
    // 5000 to 11000.
    const auto add = [&](const std::shared_ptr<IItem>& item, int row) {
        if (const auto base = std::dynamic_pointer_cast<BaseItem>(item))
            base->shape()->apply(QRect(5000, 600 + 1800 * row, 6000, 1500), 0.0f);
        page->hierarchy()->appendChild(item);
    };

    const auto table = INodeFactory::create<IArithmeticTableItem>(&factory, IArithmeticTableItem::NODE_TYPE_ID);
    table->setArithmeticOperation(exercise::ArithmeticOperation::Multiplication);
    table->setXValueCount(5);
    table->setYValueCount(4);
    table->setShowSolutionInManualMode(false);
    table->colorTheme()->setBaseColor(QColor(40, 120, 200));
    // Switched on after the operation and the counts, so numbers generated from here on suit a
    // multiplication table of five by four values.
    table->setAutoGenerateResults(true);
    add(table, 0);

    const auto decomposition =
        INodeFactory::create<IDecompositionExerciseItem>(&factory, IDecompositionExerciseItem::NODE_TYPE_ID);
    decomposition->setRenderOperators(false);
    add(decomposition, 1);

    const auto grid = INodeFactory::create<IMathGridItem>(&factory, IMathGridItem::NODE_TYPE_ID);
    grid->setCellWidthLP(400);
    grid->setCellHeightLP(400);
    // An alpha of 128 out of 255 makes the grid lines about half transparent. The cells above are
    // square, 400 by 400.
    grid->setLineColor(QColor(160, 160, 164, 128));
    grid->setCellStyle(IMathGridItem::DottedGrid);
    add(grid, 2);

    const auto block =
        INodeFactory::create<IPartialWrittenMethodsItem>(&factory, IPartialWrittenMethodsItem::NODE_TYPE_ID);
    block->setNumRows(3);
    block->setNumColumns(2);
    block->setPlaceLinesCentered(true);
    block->setHighlightSecondSummandBox(true);
    block->setHighlightSecondSummandBoxColor(QColor(255, 240, 120));
    block->setArithmeticOperation(exercise::ArithmeticOperation::Subtraction);
    block->setDraggableInZapt(true);
    add(block, 3);
}

void addSampleWrittenMethodItems(INodeFactory& factory, INode& document)
{
    const auto page = document.hierarchy()->child(0);
    // Rows are 1500 apart and 1400 high, so row 2 at y 3600 ends at 5000. The left edge is that of
    // the calculation items, so on one page the two sets share the same space.
    const auto add = [&](const std::shared_ptr<IItem>& item, int row) {
        if (const auto base = std::dynamic_pointer_cast<BaseItem>(item))
            base->shape()->apply(QRect(5000, 600 + 1500 * row, 3000, 1400), 0.0f);
        page->hierarchy()->appendChild(item);
    };

    const auto block = INodeFactory::create<IWrittenMethodsItem>(&factory, IWrittenMethodsItem::NODE_TYPE_ID);
    block->setNumInputValues(3);
    block->setArithmeticOperation(exercise::ArithmeticOperation::Subtraction);
    block->setSubtractionMethod(SubtractionMethod::American);
    block->setMathGridLineColor(QColor(0, 90, 180));
    block->setCellWidth(450);
    add(block, 0);

    const auto single = INodeFactory::create<ISingleWrittenMethodItem>(&factory, ISingleWrittenMethodItem::NODE_TYPE_ID);
    single->setNumExerciseValues(3);
    single->setSubtractionMethod(SubtractionMethod::BavarianLPplus);
    single->setShowPlaceValueBoard(true);
    single->setCellSizeLP(QSize(450, 450));
    // The order carries the meaning: three values, as many as setNumExerciseValues names, and then
    // the result, 345 + 278 + 112 = 735. Changing a number means changing the result by hand, as
    // nothing here works it out.
    appendTextLines(factory, *single, {"345", "278", "112", "735"});
    add(single, 1);

    const auto partial =
        INodeFactory::create<ISinglePartialWrittenMethodItem>(&factory, ISinglePartialWrittenMethodItem::NODE_TYPE_ID);
    partial->setArithmeticOperation(exercise::ArithmeticOperation::Multiplication);
    partial->setHighlightSecondSummandBox(true);
    partial->setHighlightSecondSummandBoxColor(QColor(255, 230, 150));
    partial->setPlaceLinesCentered(true);
    // Two factors followed by their product, 12 · 34 = 408, to match the multiplication set above.
    appendTextLines(factory, *partial, {"12", "34", "408"});
    add(partial, 2);
}

void addSampleTextLineAndTableItems(INodeFactory& factory, INode& document)
{
    const auto page = document.hierarchy()->child(0);
    // Rows are 1000 apart and 800 high, starting at x 12000: the text line lies at y 600 and the
    // table at 1600.
    const auto add = [&](const std::shared_ptr<IItem>& item, int row) {
        if (const auto base = std::dynamic_pointer_cast<BaseItem>(item))
            base->shape()->apply(QRect(12000, 600 + 1000 * row, 3000, 800), 0.0f);
        page->hierarchy()->appendChild(item);
    };

    const auto line = textLine(factory, QStringLiteral("Löwenzahn"));
    line->setVisibility(ItemVisibility::ResultOnly);
    line->setHorizontalAlignment(HorizontalAlignment::Left);
    line->setCellMode(true);
    line->setCellSize(QSize(450, 500));
    // The word has nine letters and so stays within the limit of twelve.
    line->setMaxCharCount(12);
    add(line, 0);

    const auto table = INodeFactory::create<ITextTableItem>(&factory, ITextTableItem::NODE_TYPE_ID);
    table->setVerticalAutoResize(false);
    table->frame()->setLineWidth(40);
    table->lineNumbers()->setIsActive(true);
    add(table, 1);
}

namespace {

// The table as a teacher edits it: a row inserted below the first, the new row's first two cells
// merged and the last cell of that row split into two rows.
void editSampleTable(tableX::TableXItem& table)
{
    // Insertion comes first because the next two calls address the new row as row 1. Positions
    // name the column before the row. The two rows become three, which makes nine cells; the merge
    // leaves eight, and the split brings them back to nine.
    table.insertRows({table.rows().front()}, tableX::ITableXItem::After);
    table.mergeCells(tableX::ITableXItem::GridPosition{0, 1}, tableX::ITableXItem::GridPosition{1, 1});
    // The merged cell still takes up columns 0 and 1, so the last cell is found at column 2 as
    // before. The arguments 1 and 2 ask for one column and two rows.
    table.splitCells({table.cell(2, 1)}, 1, 2);
}

} // namespace

void addSampleTableItems(INodeFactory& factory, INode& document)
{
    const auto page = document.hierarchy()->child(0);
    // Created under the interface's type id but held as TableXItem, because the editing and
    // framing below need the concrete class.
    const auto table = INodeFactory::create<tableX::TableXItem>(&factory, tableX::ITableXItem::NODE_TYPE_ID);
    // The table has a shape of its own, so the BaseItem one is named explicitly. The two use
    // different units: 600 and 24000 here are the 0.6 and 24.0 of the origin below, a factor of
    // 1000. Move both together, or the item and its table drift apart.
    table->BaseItem::shape()->apply(QRect(600, 24000, 12000, 3000), 0.0f);
    table->setOrigin({0.6, 24.0});
    table->setGrid(3, 2);
    // Edited before any frame is set, so that cells() below already includes the inserted, merged
    // and split cells.
    editSampleTable(*table);
    // The outline framed medium, the lines inside thin. The named frames carry no scale factor; without
    // one a frame is scaled by the standard line width, which draws these widths far too thin to see.
    const auto atScaleOne = [](const tableX::FrameFormat& frame) {
        // Copies the frame's line formats into a new frame with a factor of 1.0 and leaves the
        // named frame as it is.
        return tableX::FrameFormat(frame.origFormats(), 1.0);
    };
    const std::vector<tableX::FrameLocation> outline = {tableX::FrameLocation::OuterTop, tableX::FrameLocation::OuterRight,
                                                        tableX::FrameLocation::OuterBottom, tableX::FrameLocation::OuterLeft};
    // Outline and inside are two calls because each carries a single frame for all the locations
    // listed. Their location lists do not overlap, so neither call changes what the other has set.
    table->addFrameFormat(table->cells(), outline, atScaleOne(tableX::frameMedium()));
    table->addFrameFormat(table->cells(), {tableX::FrameLocation::InnerHorizontal, tableX::FrameLocation::InnerVertical},
                          atScaleOne(tableX::frameThin()));
    page->hierarchy()->appendChild(table);
}

void addSampleNumberItems(INodeFactory& factory, INode& document)
{
    const auto page = document.hierarchy()->child(0);
    // Rows are 1800 apart and 1500 high: the comparison lies at y 600 and the operations at 2400,
    // both from x 12000 to 18000.
    const auto add = [&](const std::shared_ptr<IItem>& item, int row) {
        if (const auto base = std::dynamic_pointer_cast<BaseItem>(item))
            base->shape()->apply(QRect(12000, 600 + 1800 * row, 6000, 1500), 0.0f);
        page->hierarchy()->appendChild(item);
    };

    const auto comparison =
        INodeFactory::create<INumberComparisonItem>(&factory, INumberComparisonItem::NODE_TYPE_ID);
    comparison->setNumColumns(2);
    comparison->setShowSolutionInManualMode(false);
    comparison->setRowSpacingFactor(1.5);
    // Two tasks of three lines: the numbers shown, the sign to find.
    const char* tasks[2][3] = {{"12", "<", "21"}, {"7", ">", "5"}};
    // The item receives six lines in one flat list, three to a task: 12 < 21 and then 7 > 5. The
    // middle one, part 1, is the sign and shows in the result alone. The order must hold, since
    // nothing else marks where a task begins.
    for (const auto& task : tasks) {
        for (int part = 0; part < 3; ++part) {
            const auto line = textLine(factory, QString::fromLatin1(task[part]));
            line->setVisibility(part == 1 ? ItemVisibility::ResultOnly : ItemVisibility::Always);
            comparison->hierarchy()->appendChild(line);
        }
    }
    add(comparison, 0);

    const auto operations =
        INodeFactory::create<INumberOperationsItem>(&factory, INumberOperationsItem::NODE_TYPE_ID);
    operations->setSpacingFactor(1.5f);
    operations->setAlwaysShowRemSymbol(false);
    operations->fontProperties()->setFaceName(QStringLiteral("Verdana"));
    operations->fontProperties()->setHeight(16);
    // Nothing is set back on the item afterwards, so this relies on config() returning the item's
    // own object. The counts multiply to 2 · 3 · 4 = 24 rows.
    const auto config = operations->config();
    config->setNumColumns(2);
    config->setNumBlocksPerColumn(3);
    config->setNumRowsPerBlock(4);
    config->setShowRemainderFields(true);
    add(operations, 1);
}

void addSampleFontItems(INodeFactory& factory, INode& document)
{
    const auto page = document.hierarchy()->child(0);
    // Squares of 2400 stand 2600 apart, so row 2 starts at y 5800 and ends at 8200. The column
    // starts at x 12000, as do the number items and the text line with its table.
    const auto add = [&](const std::shared_ptr<IItem>& item, int row) {
        if (const auto base = std::dynamic_pointer_cast<BaseItem>(item))
            base->shape()->apply(QRect(12000, 600 + 2600 * row, 2400, 2400), 0.0f);
        page->hierarchy()->appendChild(item);
    };

    const auto field = INodeFactory::create<IOperatorFieldItem>(&factory, IOperatorFieldItem::NODE_TYPE_ID);
    field->setRenderOperators(true);
    field->setAddCenterOperator(true);
    field->fontProperties()->setFaceName(QStringLiteral("Verdana"));
    field->fontProperties()->setHeight(18);
    add(field, 0);

    const auto table =
        INodeFactory::create<IVerifiableNumberTableItem>(&factory, IVerifiableNumberTableItem::NODE_TYPE_ID);
    table->setDisplayType(IVerifiableNumberTableItem::DombrelSignPostContour);
    // On the usual scale of font weights, 400 is normal and 700 is bold.
    table->fontProperties()->setWeight(700);
    table->setAutoGenerateResults(true);
    add(table, 1);

    const auto clock = INodeFactory::create<ITimeItem>(&factory, ITimeItem::NODE_TYPE_ID);
    // The hour counts to 24, so this is a quarter to three in the afternoon, and the number style
    // chosen below goes up to twenty-four as well.
    clock->setHour(14);
    clock->setMinute(45);
    clock->setLabelVisiblity(ITimeItem::LvShowTwoLabels);
    clock->setWatchHandsVisibilityInGenerator(ItemVisibility::ResultOnly);
    clock->setWatchNumberVisibility(ITimeItem::WvUpToTwentyFour);
    clock->setColorizeWatchHands(true);
    clock->setCustomMinuteWatchHandColor(QColor(0, 128, 64));
    clock->fontProperties()->setItalic(1);
    add(clock, 2);
}

// Adds seven items in one column to the right of the font items. Just the values that make each
// one distinct are set; the others stay as the factory left them.
void addSampleNumberAidItems(INodeFactory& factory, INode& document)
{
    const auto page = document.hierarchy()->child(0);
    // The column runs from x 15000 to 17400. Row 6 starts at y 16200 and ends at 18600.
    const auto add = [&](const std::shared_ptr<IItem>& item, int row) {
        if (const auto base = std::dynamic_pointer_cast<BaseItem>(item))
            base->shape()->apply(QRect(15000, 600 + 2600 * row, 2400, 2400), 0.0f);
        page->hierarchy()->appendChild(item);
    };

    const auto arrows = INodeFactory::create<IArrowImageItem>(&factory, IArrowImageItem::NODE_TYPE_ID);
    arrows->setNumBoxes(4);
    arrows->setBothDirs(true);
    arrows->setRenderOperators(true);
    arrows->fontProperties()->setHeight(16);
    add(arrows, 0);

    const auto chain = INodeFactory::create<INumberChainItem>(&factory, INumberChainItem::NODE_TYPE_ID);
    chain->setNumItems(6);
    chain->fontProperties()->setFaceName(QStringLiteral("Tahoma"));
    add(chain, 1);

    const auto board = INodeFactory::create<IHundredNumberItem>(&factory, IHundredNumberItem::NODE_TYPE_ID);
    // Ten by twelve gives 120 cells. In the square item of 2400 each is 240 wide and 200 high, so
    // the cells cannot be square and fill it too; square cells are therefore not forced.
    board->setGridSize(QSize(10, 12));
    board->setGrayOutHiddenCells(true);
    board->setForceQuadraticCellSize(false);
    // Row and column count from 0, as the second entry shows. With ten cells to a row, the two
    // hidden cells have the indexes 25 and 70 of 120.
    board->setHiddenCells({RowCol(2, 5), RowCol(7, 0)});
    add(board, 2);

    const auto square = INodeFactory::create<IMagicSquareItem>(&factory, IMagicSquareItem::NODE_TYPE_ID);
    square->setSize(5);
    square->fontProperties()->setWeight(700);
    add(square, 3);

    const auto ray = INodeFactory::create<INumberRayItem>(&factory, INumberRayItem::NODE_TYPE_ID);
    // Both repeats divide the 20 steps evenly, 20 / 5 = 4 and 20 / 10 = 2. A repeat that leaves a
    // remainder would end the ray between two marks.
    ray->setNumSteps(20);
    ray->setMidSizeStepRepeat(5);
    ray->setFullSizeStepRepeat(10);
    ray->setMidHighStepsOffset(1);
    ray->setArrowAtEnd(true);
    ray->setCrossingStepLines(true);
    add(ray, 4);

    const auto triangle = INodeFactory::create<INumberTriangleItem>(&factory, INumberTriangleItem::NODE_TYPE_ID);
    triangle->setArithmeticOperation(exercise::ArithmeticOperation::Wildcard);
    triangle->setShowSolutionInManualMode(false);
    add(triangle, 5);

    const auto wheel = INodeFactory::create<INumberWheelItem>(&factory, INumberWheelItem::NODE_TYPE_ID);
    // Eight segments in three rings give 24 fields.
    wheel->setNumSegments(8);
    wheel->setNumRings(3);
    wheel->fontProperties()->setItalic(1);
    add(wheel, 6);
}

// Adds six exercise items in a column. The last one refers to the first two, so the house and the
// pyramid have to be created before it.
void addSampleExerciseItems(INodeFactory& factory, INode& document)
{
    const auto page = document.hierarchy()->child(0);
    // The column runs from x 18000 to 20400, which stays inside the 21000 wide page frame that
    // addSampleMediaItems adds. Row 5 starts at y 13600.
    const auto add = [&](const std::shared_ptr<IItem>& item, int row) {
        if (const auto base = std::dynamic_pointer_cast<BaseItem>(item))
            base->shape()->apply(QRect(18000, 600 + 2600 * row, 2400, 2400), 0.0f);
        page->hierarchy()->appendChild(item);
    };

    const auto house = INodeFactory::create<INumberHouseItem>(&factory, INumberHouseItem::NODE_TYPE_ID);
    house->fontProperties()->setHeight(18);
    add(house, 0);

    // Filled with drawn numbers at once, as a teacher's automatic pyramid is.
    const auto pyramid = INodeFactory::create<INumberPyramidItem>(&factory, INumberPyramidItem::NODE_TYPE_ID);
    pyramid->typedExercise()->actualConfig()->setCreationMode(exercise::ExerciseCreationMode::Automatic);
    add(pyramid, 1);

    const auto cloud = INodeFactory::create<ILetterCloudItem>(&factory, ILetterCloudItem::NODE_TYPE_ID);
    cloud->setDisplayStyle(ILetterCloudItem::DisplayStyle::Flower);
    cloud->setTextInput(QStringLiteral("Blume"));
    // The first three of the word's five letters. The fixed seed below lets the letters be spread
    // the same way each time.
    cloud->setResultList({QStringLiteral("B"), QStringLiteral("l"), QStringLiteral("u")});
    cloud->setPointDistributionSeed(7);
    add(cloud, 2);

    const auto board = INodeFactory::create<IGeoboardItem>(&factory, IGeoboardItem::NODE_TYPE_ID);
    board->setBoardSize(QSize(7, 5));
    board->setShowUnitSubLabel(true);
    const auto band = std::make_shared<exercise::GeoboardRubberBand>();
    // The corners form a right triangle with sides of 3 and 2 and an area of 3. All of them lie on
    // the board of 7 by 5.
    band->setCoordsList({{0, 0}, {3, 0}, {3, 2}});
    // One band is entered twice, so both entries point to the same object and a change to one
    // shows in the other.
    board->geoboard()->setRubberBands({band, band});
    add(board, 3);

    const auto frame = INodeFactory::create<ITenTwentyFrameItem>(&factory, ITenTwentyFrameItem::NODE_TYPE_ID);
    // Has to precede the next line, because front() needs at least one point in the list.
    frame->fillDefaultPoints();
    frame->points().front()->setCrossedOut(true);
    add(frame, 4);

    const auto field = INodeFactory::create<ISelfControlItem>(&factory, ISelfControlItem::NODE_TYPE_ID);
    // The field receives the very items that are on the page already and not copies, so later
    // changes to the house or the pyramid are visible through it. Items and values are listed in
    // pairs, two of each.
    field->setSolutionItems({house, pyramid});
    field->setSolutionValues({QStringLiteral("12"), QStringLiteral("20")});
    field->setNumIncorrectSolutions(2);
    add(field, 5);
}

void addSampleWordItems(INodeFactory& factory, INode& document)
{
    const auto page = document.hierarchy()->child(0);
    // Rows are 6400 apart and 6000 high, starting at y 30000. That is below the page frame of
    // addSampleMediaItems, which ends at 29700. Row 1 ends at 42400.
    const auto place = [&](const std::shared_ptr<IItem>& item, int row) {
        if (const auto base = std::dynamic_pointer_cast<BaseItem>(item))
            base->shape()->apply(QRect(600, 30000 + 6400 * row, 9000, 6000), 0.0f);
        page->hierarchy()->appendChild(item);
    };

    // The problem as the host fills it in, with the settings it was chosen by.
    const auto problem = INodeFactory::create<IWordProblemItem>(&factory, IWordProblemItem::NODE_TYPE_ID);
    // Filled in place and not handed back, so generatedData() must return the item's own object.
    // The texts and values have to agree: 3 and 2 are the given numbers, 3 · 2 = 6 is the
    // solution, and all stay within the number space of 20.
    const auto data = problem->generatedData();
    data->setDescription(QStringLiteral("Lena kauft 3 Äpfel zu je 2 €."));
    data->setQuestion(QStringLiteral("Wie viel bezahlt sie?"));
    data->setCalculation(QStringLiteral("3 · 2 € = 6 €"));
    data->setAnswer(QStringLiteral("Sie bezahlt 6 €."));
    data->setAllHiddenValues({QStringLiteral("3"), QStringLiteral("2")});
    data->setFinalSolutionValues({QStringLiteral("6")});
    problem->exerciseConfig()->setNumberSpace(20);
    problem->exerciseConfig()->setLanguage(WordProblem::Language::German);
    problem->setSectionVisibilityState({{IWordProblemItem::Section::Question, true},
                                        {IWordProblemItem::Section::Calculation, true},
                                        {IWordProblemItem::Section::Answer, false}});
    // The count is asked of the data, so it has to follow setCalculation. Set earlier, it would
    // not reflect the text entered here.
    problem->setNumCalculationLines(data->numCalculationLines());
    place(problem, 0);

    // Drawn from a stored seed, so the same words come out at the same places again.
    const auto puzzle = INodeFactory::create<IWordSearchPuzzleItem>(&factory, IWordSearchPuzzleItem::NODE_TYPE_ID);
    const auto config = puzzle->typedExercise()->actualConfig();
    // Seed and words are in place before the grid size is set, so a drawing started by that call
    // already uses them. The longest word has five letters and fits a grid of eight by eight in
    // any direction.
    puzzle->typedExercise()->setUsedSeed("2026");
    config->setWordFilterChanged(true);
    config->setCustomWordPool({UniString("HUND"), UniString("KATZE"), UniString("MAUS"), UniString("IGEL")});
    puzzle->setGridSize({8, 8}, false);
    puzzle->setAppendedSolutionsVisibility(IWordSearchPuzzleItem::AppendedSolutionsVisibility::asSolution);
    puzzle->setSolutionFontSize(10);
    place(puzzle, 1);
}

void addSampleSoundAndEquationItems(INodeFactory& factory, INode& document)
{
    const auto page = document.hierarchy()->child(0);
    // These items stand side by side: columns are 4000 apart and 3600 wide, which puts the sound
    // at x 600 and the equation at 4600. Both lie at y 44000, below the word items.
    const auto place = [&](const std::shared_ptr<IItem>& item, int column) {
        if (const auto base = std::dynamic_pointer_cast<BaseItem>(item))
            base->shape()->apply(QRect(600 + 4000 * column, 44000, 3600, 2400), 0.0f);
        page->hierarchy()->appendChild(item);
    };

    const auto sound = INodeFactory::create<IAudioPlaybackItem>(&factory, IAudioPlaybackItem::NODE_TYPE_ID);
    sound->setSpeechText(QStringLiteral("Hör gut zu: Wie viele Äpfel sind es?"));
    sound->setVoiceLocale(QLocale(QStringLiteral("de_DE")));
    sound->setBehaviorOnTap(IAudioPlaybackItem::Pause);
    sound->setLoopPlayback(true);
    place(sound, 0);

    // The equation item keeps the state the factory gave it and receives just a position.
    place(INodeFactory::create<IEquationEditorItem>(&factory, IEquationEditorItem::NODE_TYPE_ID), 1);
}

void addSampleChartItems(INodeFactory& factory, INode& document)
{
    const auto page = document.hierarchy()->child(0);
    const auto chart = INodeFactory::create<diagram::IDiagramItem>(&factory, diagram::IDiagramItem::NODE_TYPE_ID);
    // Comes first because the graph's rectangle and the chart's size are read from the chart
    // further down.
    chart->applyDefaults();
    if (const auto legend = chart->legend()) {
        const exercise::Rectangle& graph = chart->graph().shape();
        // Puts the legend directly below the graph with the same width. A graph at (0, 0) of 6000
        // by 4000 gives a legend corner of (0, 4000) and a width of 6000. The height is passed as
        // 0, since the call is given the width to work from.
        legend->setIdealShapeforWidth({{graph.topLeft.x, graph.topLeft.y + graph.height}, graph.width, 0});
    }
    // Read after the legend is placed, so a change the legend makes to the chart's rectangle is
    // part of the size. Only width and height are taken over: the chart's own corner may differ
    // from the item's, and RenderJob's chartOffset bridges the two.
    const exercise::Rectangle& area = chart->shape();
    if (const auto base = std::dynamic_pointer_cast<BaseItem>(chart))
        base->shape()->apply(QRect(10000, 1000, area.width, area.height), 0.0f);
    page->hierarchy()->appendChild(chart);
}

void addSampleMediaItems(INodeFactory& factory, INode& document, const std::shared_ptr<content::IContent>& picture)
{
    const auto page = document.hierarchy()->child(0);
    // Sets the rectangle but, unlike the helpers of the other functions, does not append the item.
    // Two of the items here belong to the group and not to the page.
    const auto place = [](const std::shared_ptr<IItem>& item, const QRect& rect) {
        if (const auto base = std::dynamic_pointer_cast<BaseItem>(item))
            base->shape()->apply(rect, 0.0f);
    };

    const auto item = INodeFactory::create<IGraphicsItem>(&factory, IGraphicsItem::NODE_TYPE_ID);
    place(item, QRect(600, 47000, 4000, 3000));
    item->setKeepProportions(false);
    item->frame()->setIsVisible(true);
    item->frame()->setColor(QColor(0, 90, 160));
    const auto effects = item->effectsPipeline();
    effects->setMirrorHorizontally(true);
    // The crop starts at (20, 10) and reaches (620, 410), which is inside the picture size of 640
    // by 480 given with it. Both values have to refer to the same size.
    effects->setCropEffect(std::make_shared<CropEffect>(QRect(20, 10, 600, 400), QSize(640, 480)));
    effects->setHueColorizeEffect(std::make_shared<HueColorizeEffect>(QColor(200, 120, 40)));
    effects->setShowColorizeEffect(true);
    showSamplePicture(*item->contentWrapper(), picture);
    page->hierarchy()->appendChild(item);

    const auto group = INodeFactory::create<IGroupItem>(&factory, IGroupItem::NODE_TYPE_ID);
    place(group, QRect(5000, 47000, 4000, 3000));
    group->setScalingMode(IGroupItem::UniformScaling);
    const auto code = INodeFactory::create<IQrCodeItem>(&factory, IQrCodeItem::NODE_TYPE_ID);
    // Children are placed in page coordinates, not relative to the group. The code starts at the
    // group's own corner, and the line below at x 8500 lies between the group's edges at 5000 and
    // 9000.
    place(code, QRect(5000, 47000, 3000, 3000));
    code->setText(QStringLiteral("https://example.org/worksheets/sunflower"));
    code->frame()->setIsVisible(true);
    group->hierarchy()->appendChild(code);
    const auto line = INodeFactory::create<IReferenceLineItem>(&factory, IReferenceLineItem::NODE_TYPE_ID);
    // A width of 0 and a height of 3000 describe a vertical line, in keeping with
    // setHorizontal(false).
    place(line, QRect(8500, 47000, 0, 3000));
    line->setHorizontal(false);
    line->setPrintable(true);
    group->hierarchy()->appendChild(line);
    page->hierarchy()->appendChild(group);

    const auto frame = INodeFactory::create<IPageFrameItem>(&factory, IPageFrameItem::NODE_TYPE_ID);
    // The size of an upright A4 sheet at 100 units to the millimetre. The media items at y 47000
    // lie below it.
    place(frame, QRect(0, 0, 21000, 29700));
    // The cast result is used without a test here and for the replacement image, so both node
    // types must be made as BaseItem.
    std::dynamic_pointer_cast<BaseItem>(frame)->setSelectable(false);
    page->hierarchy()->appendChild(frame);

    const auto scriptable = INodeFactory::create<IScriptableItem>(&factory, IScriptableItem::NODE_TYPE_ID);
    place(scriptable, QRect(9500, 47000, 2000, 2000));
    scriptable->setDraggableInZapt(true);
    page->hierarchy()->appendChild(scriptable);

    // Its replacement image is all the item shows.
    const auto replacement =
        INodeFactory::create<IReplacementImageItem>(&factory, IReplacementImageItem::NODE_TYPE_ID);
    place(replacement, QRect(12000, 47000, 2000, 2000));
    std::dynamic_pointer_cast<BaseItem>(replacement)->setReplacementImageData(onePixelPng());
    page->hierarchy()->appendChild(replacement);
}

void addSamplePlaceholderItems(INodeFactory& factory, INode& document, const std::shared_ptr<content::IContent>& picture)
{
    const auto page = document.hierarchy()->child(0);

    const auto placeholder =
        INodeFactory::create<IGraphicsPlaceholderItem>(&factory, IGraphicsPlaceholderItem::NODE_TYPE_ID);
    std::dynamic_pointer_cast<BaseItem>(placeholder)->shape()->apply(QRect(600, 51000, 6000, 4000), 0.0f);
    // The picture sits in an item inside the placeholder, so path, content and proportions go to
    // that inner item, while position and lock belong to the placeholder. The lock is set last,
    // after the content has been filled in.
    const auto held = placeholder->content()->baseItem();
    showSamplePicture(*held->contentWrapper(), picture);
    held->setKeepProportions(false);
    placeholder->setContentLocked(true);
    page->hierarchy()->appendChild(placeholder);
}

// Puts a mirrored picture into the last cell of the first table on the page. Without a table, or
// with one that has no cells, the document stays as it was.
void addSampleCellPicture(INodeFactory& factory, INode& document, const std::shared_ptr<content::IContent>& picture)
{
    const auto page = document.hierarchy()->child(0);
    std::shared_ptr<tableX::TableXItem> table;
    // Stops at the first table found, so tables further down the page are left alone.
    for (std::size_t i = 0; i < page->hierarchy()->childCount() && !table; ++i)
        table = std::dynamic_pointer_cast<tableX::TableXItem>(page->hierarchy()->child(i));
    if (!table || table->cells().empty())
        return;
    const auto item = INodeFactory::create<IGraphicsItem>(&factory, IGraphicsItem::NODE_TYPE_ID);
    showSamplePicture(*item->contentWrapper(), picture);
    // Filling its cell, the picture takes the same place whether its content is found or not.
    item->setKeepProportions(false);
    item->effectsPipeline()->setMirrorVertically(true);
    // The picture belongs to the cell and is not appended to the page. It goes to the last cell in
    // the table's own list, and the content is made with the table's own factory.
    table->cells().back()->setContent(std::make_shared<tableX::TableXGraphicsContent>(table->nodeFactory(), item));
}

// Returns null when there is no file, when it cannot be read or when it is empty. The result can
// be passed on as it is, because showSamplePicture accepts a null picture.
std::shared_ptr<content::IContent> samplePictureContent(const std::shared_ptr<FileSystem::IPath>& file)
{
    const auto bytes = file ? file->readAll() : nullptr;
    if (!bytes || bytes->isEmpty())
        return nullptr;
    // The id is the MD5 of the bytes in 32 hexadecimal digits, so the same picture gets the same
    // id wherever its file lies, and a changed one gets another.
    auto picture = std::make_shared<content::ImageContent>(
        QString::fromLatin1(QCryptographicHash::hash(*bytes, QCryptographicHash::Md5).toHex()));
    picture->setType(content::IMAGE_CONTENT_TYPE);
    picture->setName(QStringLiteral("sunflower"));
    // This is the file the bytes came from, while originalPath below carries the path the document
    // knows the picture by. The two may differ.
    picture->setPath(file);
    picture->setData(bytes);
    picture->setMetaData(QStringLiteral("originalPath"), QString::fromLatin1(SAMPLE_PICTURE_PATH));
    return picture;
}

QByteArray samplePicturePng()
{
    // A yellow ring of petals around a brown heart on green, drawn pixel by pixel: no painter needed.
    QImage picture(48, 36, QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            // Offsets from the centre of the 48 by 36 picture. Squared distances are compared, so
            // no root is needed: 36 stands for a radius of 6 and 196 for one of 14.
            const int dx = x - 24;
            const int dy = y - 18;
            const int distance = dx * dx + dy * dy;
            // The smaller radius has to be tested first, or the heart would turn yellow. Pixel
            // (24, 18) has distance 0 and is brown, (34, 18) has 100 and is yellow, and the corner
            // (0, 0) has 576 + 324 = 900 and is green.
            picture.setPixel(x, y, distance < 36 ? qRgb(110, 60, 20) : distance < 196 ? qRgb(250, 200, 30) : qRgb(60, 140, 60));
        }
    }
    QByteArray png;
    // The buffer writes straight into png, which therefore has to outlive it and holds the file
    // once save has returned.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}

namespace {

using ShapeKind = std::pair<QString, std::function<void(IShapeItem&)>>;

// Each shape kind with its own values, set through its interface.
const std::vector<ShapeKind>& sampleShapeKinds()
{
    // Built on the first call and then shared by reference. Each entry pairs a node type with a
    // function that casts to the matching interface; a reference cast throws std::bad_cast if the
    // factory made something else. The order of the entries decides each shape's place in the
    // grid.
    static const std::vector<ShapeKind> kinds = {
        {ILineShapeItem::NODE_TYPE_ID,
         [](IShapeItem& shape) {
             auto& line = dynamic_cast<ILineShapeItem&>(shape);
             // The line runs 3000 across and 1500 down, within the 4000 by 3000 that
             // placeSampleShape gives each shape.
             line.setStartPos(QPointF(10, 20));
             line.setEndPos(QPointF(3010, 1520));
             line.setShowRuler(true);
             line.setRulerWithMillimeter(false);
         }},
        {IArrowShapeItem::NODE_TYPE_ID,
         [](IShapeItem& shape) {
             auto& arrow = dynamic_cast<IArrowShapeItem&>(shape);
             arrow.setEndPos(QPointF(2000, 0));
             arrow.setShowSecondArrow(true);
             arrow.setArrowSize(6);
         }},
        {IBlockArrowShapeItem::NODE_TYPE_ID,
         [](IShapeItem& shape) {
             auto& arrow = dynamic_cast<IBlockArrowShapeItem&>(shape);
             arrow.setTrunkInverseRadius(QPointF(0, 400));
             arrow.setNegativeArrowLength(QPointF(-750.5, 0));
         }},
        {ICurvedArrowShapeItem::NODE_TYPE_ID,
         [](IShapeItem& shape) {
             auto& arrow = dynamic_cast<ICurvedArrowShapeItem&>(shape);
             arrow.setEndPos(QPointF(2500, 500));
             arrow.setMarkStart(true);
             arrow.setControlPointOffset(QPointF(300, -450));
         }},
        {ICurvedLineShapeItem::NODE_TYPE_ID,
         [](IShapeItem& shape) {
             auto& line = dynamic_cast<ICurvedLineShapeItem&>(shape);
             line.setEndPos(QPointF(1800, 900));
             line.setControlPointOffset(QPointF(-200, 250));
         }},
        {IDiamondShapeItem::NODE_TYPE_ID, [](IShapeItem& shape) { shape.setIsForcedQuadratic(true); }},
        {IDynamicShapeItem::NODE_TYPE_ID,
         [](IShapeItem& shape) { shape.setTextureFilePath(QStringLiteral("textures/Paper.png")); }},
        {IEllipseShapeItem::NODE_TYPE_ID,
         [](IShapeItem& shape) { dynamic_cast<IEllipseShapeItem&>(shape).setMarkCenter(true); }},
        {IFractionPieShapeItem::NODE_TYPE_ID,
         [](IShapeItem& shape) {
             auto& pie = dynamic_cast<IFractionPieShapeItem&>(shape);
             // The total is set before the filled count, so 5 is measured against 6 segments and
             // not against whatever total the shape started with.
             pie.setNumTotalSegments(6);
             pie.setNumFilledSegments(5);
         }},
        {IPolygonShapeItem::NODE_TYPE_ID,
         [](IShapeItem& shape) { dynamic_cast<IPolygonShapeItem&>(shape).setNumCorners(7); }},
        {IRectShapeItem::NODE_TYPE_ID, [](IShapeItem& shape) { shape.setDefaultLineThickness(60); }},
        {IRoundedRectShapeItem::NODE_TYPE_ID,
         [](IShapeItem& shape) { dynamic_cast<IRoundedRectShapeItem&>(shape).setCornerRadius(QPointF(250, 125)); }},
        {ISimpleCurvedArrowShapeItem::NODE_TYPE_ID,
         [](IShapeItem& shape) {
             auto& arrow = dynamic_cast<ISimpleCurvedArrowShapeItem&>(shape);
             arrow.setEndPos(QPointF(1500, 1500));
             arrow.setControlPointOffset(QPointF(100, 100));
         }},
        {ISimpleCurvedLineShapeItem::NODE_TYPE_ID,
         [](IShapeItem& shape) {
             auto& line = dynamic_cast<ISimpleCurvedLineShapeItem&>(shape);
             line.setEndPos(QPointF(1200, 0));
             line.setControlPointOffset(QPointF(0, 600));
         }},
        {IStarShapeItem::NODE_TYPE_ID,
         [](IShapeItem& shape) {
             auto& star = dynamic_cast<IStarShapeItem&>(shape);
             star.setNumOuterCorners(6);
             star.setNegativeInnerCornerRadius(QPointF(-400, -400));
         }},
        {ITriangleShapeItem::NODE_TYPE_ID,
         [](IShapeItem& shape) { dynamic_cast<ITriangleShapeItem&>(shape).setTopPoint(QPointF(1000, 0)); }},
    };
    return kinds;
}

// A shape in the grid of four per row, in the sample's colours and dashed.
void placeSampleShape(IShapeItem& shape, int column)
{
    // The argument is a running number over all the shapes and not a column within a row. Number 5
    // gives 600 + 1 · 5000 = 5600 for x and 40000 + 1 · 3500 = 43500 for y. The sixteen kinds fill
    // four rows, and the last starts at y 50500.
    const int x = 600 + (column % 4) * 5000;
    const int y = 40000 + (column / 4) * 3500;
    if (auto* base = dynamic_cast<BaseItem*>(&shape))
        base->shape()->apply(QRect(x, y, 4000, 3000), 0.0f);
    // The rectangle is stored a second time through the shape's own interface. Both sets of
    // numbers have to stay equal, or the item's frame and the drawn shape part ways.
    shape.setX(x);
    shape.setY(y);
    shape.setWidth(4000);
    shape.setHeight(3000);
    shape.setDefaultFillStyle(IShapeItem::FillStyle::SingleColor);
    shape.setDefaultPenStyle(IShapeItem::PenStyle::DashLine);
    shape.setDefaultLineColor(QColor(0, 90, 160));
    shape.setDefaultFillColor(QColor(250, 220, 120, 200));
    shape.setFillTextureScale(2.5f);
}

} // namespace

// Adds one shape of each kind to the second page, so the document needs at least two pages.
void addSampleShapeItems(INodeFactory& factory, INode& document)
{
    const auto page = document.hierarchy()->child(1);
    int column = 0;
    for (const auto& [type, edit] : sampleShapeKinds()) {
        const auto shape = INodeFactory::create<IShapeItem>(&factory, type);
        // The common values go in before the kind's own edit, so the edit has the last word. The
        // counter advances once per kind, which gives each shape a place of its own.
        placeSampleShape(*shape, column++);
        edit(*shape);
        page->hierarchy()->appendChild(shape);
    }
}

// Writes the document tree's JSON by hand, without a factory, so large page counts cost just the
// text. The result ends each open level in turn: the list of children, the root and the document.
// A count of 0 or less gives an empty list.
std::string emptyPagesDocumentText(int pageCount)
{
    std::string text = R"({"format":"VelmoraDocumentTree","formatVersion":1,)"
                       R"("root":{"type":"DOCUMENT","node":{},"children":[)";
    // The comma stands before each page but the first, so none trails at the end: two pages give
    // {...},{...} between the brackets.
    for (int p = 0; p < pageCount; ++p)
        text += p == 0 ? R"({"type":"DOCUMENTPAGE","node":{}})" : R"(,{"type":"DOCUMENTPAGE","node":{}})";
    text += "]}}";
    return text;
}

} // namespace JXV::Host
