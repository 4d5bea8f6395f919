/*
 * Builds one named sample widget at a time and returns it together with the widget to be pictured.
 * makeToolbarShowcase picks a builder by name; each builder makes an owner that keeps its parts
 * alive, and a guarded pointer to the owner itself or to a separate popup or toolbar. The two
 * toolbar samples share one content function. The find-replace and hyperlinks samples also report
 * what they found on standard output.
 */
#include <Host/ToolbarShowcase.h>

#include <Host/DocumentItemServices.h>
#include <Host/HostMainWindow.h>
#include <Host/WindowLayoutCheck.h>

#include <Vistrel/VistrelIds.h>
#include <Vistrel/DatapointListToolbarElement.h>
#include <Vistrel/FindReplaceDialog.h>
#include <Vistrel/FloatingToolbar.h>
#include <Vistrel/HyperlinkList.h>
#include <Vistrel/TaggedPushButton.h>
#include <Vistrel/Toolbar.h>
#include <Vistrel/ToolbarElementKinds.h>
#include <Vistrel/TableX/TableSizeSelectionWidget.h>

#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

#include <iostream>

namespace JXV::Host {

namespace {

// Each call builds a new widget tree without a parent. The toolbars get the function itself and
// not a finished widget, so two toolbars never share one tree.
QWidget* sampleToolbarContent()
{
    auto* combo = new uibase::VariantComboBoxToolbarElement(QStringLiteral("Chart"));
    combo->comboBox()->addItem(QStringLiteral("Bars"), 1);
    combo->comboBox()->addItem(QStringLiteral("Lines"), 2);
    combo->setVariantValue(2);
    auto* grid = new uibase::CheckBoxToolbarElement(QStringLiteral("Grid lines"), true);
    auto* title = new uibase::LineEditToolbarElement(QStringLiteral("Title"), QStringLiteral("Pets in class 3b"));
    title->setHighlight(true);
    auto* points = new uibase::DatapointListToolbarElement(
        QStringLiteral("Data points"),
        {{QStringLiteral("12"), QStringLiteral("Cats"), QStringLiteral("#ff7600")},
         {QStringLiteral("9"), QStringLiteral("Dogs"), QStringLiteral("#336699")},
         {QStringLiteral("4"), QStringLiteral("Fish"), QStringLiteral("#3c9a4a")}},
        160);
    auto* top = new uibase::HorizontalToolbarElementContainer({new uibase::ToolbarHeadline(QStringLiteral("Chart")), combo, grid}, 0);
    // The toolbar's close button sits over the content's top right corner, outside any layout: the
    // first row keeps that corner free (the 20 px button and a few px of air).
    top->setContentsMargins(0, 0, 24, 0);
    return new uibase::VerticalToolbarElementContainer({top, title, points}, std::nullopt);
}

ToolbarShowcase toolbarPage()
{
    auto page = std::make_unique<QWidget>();
    page->resize(620, 420);
    // A trigger that goes first leaves the toolbar's connection inert.
    Signals::Signal<> trigger;
    // The page is the parent, so the toolbar is deleted with it and needs no pointer here.
    new uibase::Toolbar(sampleToolbarContent, [](QSize) { return QPoint(16, 16); }, trigger, true, [] {}, page.get());
    // Taken before the move below: the braces are evaluated left to right, so page.get() after
    // std::move(page) would be null.
    QPointer<QWidget> picture = page.get();
    return {std::move(page), picture};
}

ToolbarShowcase floatingToolbar(const std::shared_ptr<IObjectRegistry>& registry)
{
    auto window = std::make_unique<HostMainWindow>(registry);
    openOnScreen(*window, QSize(800, 500));
    window->setCentralWidget(new QLabel(QStringLiteral("Velmora")));
    window->show();
    // As in toolbarPage, this trigger ends with the function and its connection with it; the
    // toolbar stays.
    Signals::Signal<> trigger;
    // The position callback may run after the window is gone, so it holds a guarded pointer and
    // then answers (0, 0). Otherwise it works in screen coordinates: a window whose content starts
    // at (100, 80) puts the toolbar at (140, 140).
    QPointer<uibase::MainWindow> main = window.get();
    auto* toolbar = new uibase::FloatingToolbar(
        sampleToolbarContent, [main](QSize) { return main ? main->geometry().topLeft() + QPoint(40, 60) : QPoint(); },
        trigger, [] {}, main);
    return {std::move(window), toolbar};
}

ToolbarShowcase tablePicker()
{
    auto page = std::make_unique<QWidget>();
    page->resize(260, 260);
    auto* layout = new QVBoxLayout(page.get());
    auto* button = new uibase::TaggedPushButton(QIcon(), uibase::TableSizeSelectionWidget::sizeText({3, 2}));
    layout->addWidget(button);
    // Takes up the spare height, so the button stays at the top of the page.
    layout->addStretch();
    // Showing the page activates its layout, so the button has its final place before the popup is
    // built for it.
    page->show();
    auto* popup = new uibase::TableSizeSelectionWidget(button, {5, 4});
    return {std::move(page), popup};
}

ToolbarShowcase findReplace(const std::shared_ptr<worksheet::model::INode>& document)
{
    auto controller = std::make_shared<TextFindAndReplaceController>(document);
    // Stands in for both message callbacks of the dialog and prints the text, so no message box
    // waits for a user.
    const auto message = [](QWidget*, const QString& title, const QString& text) {
        std::cout << title.toStdString() << ": " << text.toStdString() << '\n';
    };
    auto dialog = std::make_unique<uibase::FindReplaceDialog>(controller, message, message, nullptr);
    // The search field is reached by its object name and used without a check, so this name must
    // match the one the dialog gives it.
    dialog->findChild<QLineEdit*>(QStringLiteral("lineEditSearch"))->setText(QStringLiteral("a"));
    // Runs the search at once, so the count printed next and the picture both show its result.
    dialog->doSearch();
    std::cout << "Found " << controller->resultCount() << " occurrence(s) of \"a\"\n";
    QPointer<QWidget> picture = dialog.get();
    return {std::move(dialog), picture};
}

// The list's window as wide and high as its rows ask, at least 420 x 240 and at most what the screen
// holds beside a frame; longer rows are cut in the middle.
void growWithRows(uibase::HyperlinkList& list)
{
    const int frame = 2 * list.frameWidth();
    const int bar = list.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list);
    const int rows = list.topLevelItemCount();
    // QTreeView declares sizeHintForColumn protected, while the base class has it public, hence
    // the call through a base reference.
    const QAbstractItemView& view = list;
    // Every row is taken to be as high as the first: 20 rows of 18 px in a 1 px frame ask for 20 *
    // 18 + 2 = 362 px. An empty list has no first row to ask, so its rows count as 0.
    const QSize wanted(view.sizeHintForColumn(0) + list.indentation() + frame + bar + 4,
                       (rows > 0 ? rows * view.sizeHintForRow(0) : 0) + frame);
    // The minimum is applied first and the screen limit last, so the screen wins. On a 400 x 300
    // screen, a list asking for 500 x 362 ends at 384 x 260.
    QSize size = wanted.expandedTo(QSize(420, 240));
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() - QSize(16, 40));
    list.resize(size);
}

ToolbarShowcase hyperlinks(const std::shared_ptr<IObjectRegistry>& registry,
                                    const std::shared_ptr<worksheet::model::INode>& document)
{
    // The list ends up with sample links when there is no document, with the document's links when
    // there is also a registry, and empty when there is a document but no registry.
    auto list = std::make_unique<uibase::HyperlinkList>(nullptr);
    if (!document) {
        for (const char* url : {"https://example.org/maths", "https://example.org/Maths", "mailto:class3b@example.org"})
            list->addLink(QString::fromLatin1(url), nullptr);
    } else if (registry) {
        // Registered as the host does once a worksheet is open, and fetched back as the list's owner does.
        registry->addRegisteredObject(uibase::DOCUMENT_ITEM_HELPER_ID, std::make_shared<DocumentItemHelper>(document, std::cout));
        registry->addRegisteredObject(uibase::CONTEXT_HELP_ID, std::make_shared<ContextHelp>(std::cout));
        // Needs the registration above to have run, since the helper is looked up by the same id.
        const auto helper = registry->getObject<uibase::IDocumentItemHelper>(uibase::DOCUMENT_ITEM_HELPER_ID);
        list->initialize(helper);
        for (const auto& [item, url] : helper->linkedItems())
            list->addLink(url, item);
    }
    // Comes after the last addLink, because the size is worked out from the rows present.
    growWithRows(*list);
    std::cout << "Links: " << list->topLevelItemCount() << '\n';
    QPointer<QWidget> picture = list.get();
    return {std::move(list), picture};
}

} // namespace

// These names must match the comparisons in makeToolbarShowcase; a new showcase needs an entry in
// both.
QStringList toolbarShowcaseNames()
{
    return {QStringLiteral("toolbar"), QStringLiteral("floating-toolbar"), QStringLiteral("table-picker"),
            QStringLiteral("find-replace"), QStringLiteral("hyperlinks")};
}

ToolbarShowcase makeToolbarShowcase(const QString& name, const std::shared_ptr<IObjectRegistry>& registry,
                                    const std::shared_ptr<worksheet::model::INode>& document)
{
    if (name == QLatin1String("toolbar"))
        return toolbarPage();
    if (name == QLatin1String("floating-toolbar"))
        return floatingToolbar(registry);
    if (name == QLatin1String("table-picker"))
        return tablePicker();
    if (name == QLatin1String("find-replace"))
        return findReplace(document);
    if (name == QLatin1String("hyperlinks"))
        return hyperlinks(registry, document);
    // An unknown name gives a null owner and a null picture, which the caller has to test for.
    return {};
}

} // namespace JXV::Host
