/*
 * Shows one widget chosen by name, fills it with sample content and saves its picture as a PNG.
 * Names are looked up in two tables of maker functions, one for plain widgets and one for start-up
 * widgets that may need a stage or a page number, and in three showcase lists kept elsewhere. The
 * job makes the widget, shows it, lets the event loop and animations run, reports widgets that are
 * not fully visible, and only then grabs and writes the picture. Two small parsers turn option
 * text into a scale factor and a screen size, giving nothing for text out of range.
 */
#include <Host/ShowJob.h>

#include <Host/HostMainWindow.h>
#include <Host/HostStartScreen.h>
#include <Host/MarketplaceBrowser.h>
#include <Host/MarketplaceShowcase.h>
#include <Host/MessageShowcase.h>
#include <Host/OutputFile.h>
#include <Host/TooltipDemo.h>
#include <Host/ToolbarShowcase.h>
#include <Host/WindowLayoutCheck.h>

#include <Vistrel/ButtonPopupMenu.h>
#include <Vistrel/ClickableLabel.h>
#include <Vistrel/HoverableToolButton.h>
#include <Vistrel/ProgressBarDialog.h>
#include <Vistrel/SelectedTextLineEdit.h>
#include <Vistrel/SpinBoxStyle.h>
#include <Vistrel/TaggedPushButton.h>
#include <Vistrel/UndoRedoLineEdit.h>
#include <Vistrel/VerticalScrollArea.h>
#include <Vistrel/WordWrapLabel.h>
#include <Vistrel/BoardworkIntroductionDialog.h>
#include <Vistrel/SplashScreen.h>
#include <Vistrel/StartLayer.h>
#include <Vistrel/NimbetDialog.h>
#include <Vistrel/Network/OnlineEventLog.h>

#include <Wirely/Authentication/RequestAuthenticatorEventDescs.h>
#include <Content/IHttpAccess.h>
#include <Wirely/NetworkEventDescs.h>

#include <Core/EventHistory.h>

#include <Core/FileSystem/IPathFactory.h>
#include <Core/MessageLine.h>

#include <Strata/IApplication.h>

#include <QApplication>
#include <QLinearGradient>
#include <QStackedWidget>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QSpinBox>
#include <QVBoxLayout>

#include <functional>
#include <map>
#include <ostream>

namespace JXV::Host {

namespace {

// A white plus on a 32 x 32 square: both bars run from 6 to 26 and cross at the centre, 16.
QIcon sampleIcon()
{
    QPixmap pixmap(32, 32);
    pixmap.fill(QColor(0x34, 0x67, 0x9A));
    QPainter painter(&pixmap);
    painter.setPen(QPen(Qt::white, 3));
    painter.drawLine(6, 16, 26, 16);
    painter.drawLine(16, 6, 16, 26);
    return QIcon(pixmap);
}

using Maker = std::function<std::unique_ptr<QWidget>(const std::shared_ptr<IObjectRegistry>&)>;

// The table is built on the first call and kept. It holds functions, not widgets, so listing the
// names creates no widget. To add a plain widget, add an entry here: showableWidgets() and
// runShowJob() both read this table.
const std::map<QString, Maker>& makers()
{
    static const std::map<QString, Maker> table = {
        {"MainWindow",
         [](const auto& registry) {
             auto window = std::make_unique<HostMainWindow>(registry);
             window->setCentralWidget(new QLabel(QStringLiteral("Velmora")));
             window->setStatusText(QStringLiteral("Ready"));
             window->resize(480, 320);
             return std::unique_ptr<QWidget>(std::move(window));
         }},
        {"ClickableLabel",
         [](const auto&) {
             auto label = std::make_unique<uibase::ClickableLabel>();
             label->setText(QStringLiteral("Click me"));
             return std::unique_ptr<QWidget>(std::move(label));
         }},
        {"HoverableToolButton",
         [](const auto&) {
             return std::unique_ptr<QWidget>(
                 std::make_unique<uibase::HoverableToolButton>(sampleIcon(), QSize(24, 24), QStringLiteral("Print")));
         }},
        {"TaggedPushButton",
         [](const auto&) {
             auto button = std::make_unique<uibase::TaggedPushButton>(sampleIcon(), QStringLiteral("Table"));
             button->setOverlayIcon(sampleIcon(), 12, 12);
             return std::unique_ptr<QWidget>(std::move(button));
         }},
        {"VerticalScrollArea",
         [](const auto&) {
             auto area = std::make_unique<uibase::VerticalScrollArea>();
             auto* content = new QWidget;
             auto* layout = new QVBoxLayout(content);
             // Twenty rows need more than the 150 pixels of height set below, so the area has
             // something to scroll.
             for (int i = 1; i <= 20; ++i)
                 layout->addWidget(new QLabel(QStringLiteral("Row %1").arg(i)));
             area->setWidget(content);
             area->resize(200, 150);
             return std::unique_ptr<QWidget>(std::move(area));
         }},
        {"WordWrapLabel",
         [](const auto&) {
             auto label = std::make_unique<uibase::WordWrapLabel>();
             // The fixed width is narrower than the text on one line, which makes the wrapping
             // visible.
             label->setFixedWidth(240);
             label->setText(QStringLiteral("<b>Worksheets</b> for every class, wrapped at the label's width."));
             return std::unique_ptr<QWidget>(std::move(label));
         }},
        {"SelectedTextLineEdit",
         [](const auto&) {
             auto edit = std::make_unique<uibase::SelectedTextLineEdit>();
             edit->setText(QStringLiteral("selected on focus"));
             return std::unique_ptr<QWidget>(std::move(edit));
         }},
        {"UndoRedoLineEdit",
         [](const auto&) {
             return std::unique_ptr<QWidget>(std::make_unique<uibase::UndoRedoLineEdit>(QStringLiteral("12")));
         }},
        {"SpinBox",
         [](const auto&) {
             auto box = std::make_unique<QSpinBox>();
             auto* style = new uibase::SpinBoxStyle;
             // QWidget::setStyle does not take ownership, so the box is made the style's parent
             // and deletes it.
             style->setParent(box.get());
             box->setStyle(style);
             box->setRange(0, 10);
             return std::unique_ptr<QWidget>(std::move(box));
         }},
        {"ButtonPopupMenu",
         [](const auto&) {
             auto menu = std::make_unique<uibase::ButtonPopupMenu>();
             menu->addAction(QStringLiteral("New worksheet"));
             menu->addAction(QStringLiteral("Open…"));
             return std::unique_ptr<QWidget>(std::move(menu));
         }},
        {"ProgressBarDialog",
         [](const auto&) {
             auto dialog = std::make_unique<uibase::ProgressBarDialog>(QStringLiteral("Copying the worksheet"));
             dialog->updateProgress(42);
             return std::unique_ptr<QWidget>(std::move(dialog));
         }},
    };
    return table;
}

// The start-up widgets: made over a stage widget that lives as long as the shown one, with the
// board introduction's page.
using StagedMaker = std::function<std::unique_ptr<QWidget>(const std::shared_ptr<IObjectRegistry>&, QWidget& stage,
                                                           int page)>;

// Gives an empty string when the registry, the path factory or the path is missing, so callers
// need no null checks of their own.
QString samplesFolder(const std::shared_ptr<IObjectRegistry>& registry)
{
    const auto factory = registry ? registry->getObject<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID) : nullptr;
    const auto path = factory ? factory->createPath(QStringLiteral("$(UserData)/Samples")) : nullptr;
    return path ? path->toString() : QString();
}

// A 600 x 400 picture with a vertical gradient. The frame is 200 wide and starts at x 200, which
// leaves 200 on either side.
QPixmap splashPixmap()
{
    QPixmap pixmap(600, 400);
    QPainter painter(&pixmap);
    QLinearGradient gradient(0, 0, 0, 400);
    gradient.setColorAt(0, QColor(0xF7, 0xFA, 0xFD));
    gradient.setColorAt(1, QColor(0xD6, 0xE6, 0xF3));
    painter.fillRect(pixmap.rect(), gradient);
    painter.setPen(QPen(QColor(0x34, 0x67, 0x9A), 6));
    painter.drawRoundedRect(QRect(200, 110, 200, 140), 12, 12);
    return pixmap;
}

// A few outcomes of each kind in the HTTP access service's history, so the log has lines to show.
std::shared_ptr<network::IHttpAccess> accessWithSampleEvents(const std::shared_ptr<IObjectRegistry>& registry)
{
    // The result may be null, or a service without a history; either is handed back without sample
    // events. The events go into the history of the service taken from the registry, so each call
    // adds another set to it.
    auto access = registry ? registry->getObjectIfAvailable<network::IHttpAccess>("HTTP_ACCESS_ID") : nullptr;
    const auto history = access ? access->eventHistory() : nullptr;
    if (!history)
        return access;
    using namespace network;
    // No request is sent: the address is just text for the events, in a top-level domain reserved
    // for names that never resolve.
    const std::string service = "https://api.example.invalid/v1/sheets?id=7";
    history->addEvent(std::make_shared<RequestSuccessEventDesc>(service, HttpStatus{200}));
    history->addEvent(std::make_shared<AuthenticatorTokenFetchSuccessfulEventDesc>("DV_AUTH_SERVICE"));
    history->addEvent(std::make_shared<RequestFailureEventDesc>(service, NetworkError::ContentNotFoundError,
                                                                HttpStatus{404}));
    history->addEvent(std::make_shared<AuthenticatorEnabledStateChangedEventDesc>("DV_AUTH_SERVICE", false));
    history->addEvent(
        std::make_shared<AuthenticatorTimeoutEventDesc>("DV_AUTH_SERVICE", NetworkError::TimeoutError, HttpStatus{0}));
    return access;
}

// Like makers(), but every function also receives the stage and the page number. The stage belongs
// to the caller and must outlive the widget, since the event log and the introduction dialog are
// given its address. Entries that need neither leave those parameters unnamed.
const std::map<QString, StagedMaker>& stagedMakers()
{
    static const std::map<QString, StagedMaker> table = {
        {"start-screen",
         [](const auto& registry, QWidget&, int) {
             auto window = std::make_unique<HostMainWindow>(registry);
             openOnScreen(*window, QSize(1280, 800));
             window->setCentralWidget(new QLabel(QStringLiteral("Velmora")));
             // Through the start-up queue, as at start: the start screen first, the introduction after it.
             const auto recent = recentWorksheetsIn(samplesFolder(registry));
             const UpdateNotificationData update = updateNotificationFixture();
             // When the queue reports false, the start layer is made and shown directly instead,
             // with the same recent worksheets and update data.
             if (!window->queueStartWidgets(recent, update))
                 window->createStartLayer(recent, update)->show();
             return std::unique_ptr<QWidget>(std::move(window));
         }},
        {"splash",
         [](const auto&, QWidget&, int) {
             auto splash = std::make_unique<uibase::SplashScreen>(IApplication::g_pInstance, QStringLiteral("Version 1.0.0"),
                                                                  splashPixmap());
             splash->updateProgress(0.6);
             return std::unique_ptr<QWidget>(std::move(splash));
         }},
        {"marketplace-browser", [](const auto& registry, QWidget&, int) { return makeMarketplaceBrowser(registry); }},
        {"tooltip-demo", [](const auto& registry, QWidget&, int) { return makeTooltipDemo(registry); }},
        {"event-log",
         [](const auto& registry, QWidget& stage, int) {
             // The stage gets its size and place before the log is made over it, so the log's
             // constructor already finds the final geometry.
             stage.resize(600, 40);
             stage.move(100, 600);
             return std::unique_ptr<QWidget>(
                 std::make_unique<uibase::OnlineEventLog>(accessWithSampleEvents(registry), &stage));
         }},
        {"qr-dialog",
         [](const auto&, QWidget&, int) {
             auto dialog = std::make_unique<uibase::NimbetDialog>(
                 QStringLiteral("tolvy://open-parcelo-collection?id=01ARZ3NDEKTSV4RRFFQ69G5FAV"), nullptr);
             // Sizes the dialog to its contents, as no size is set for it here.
             dialog->adjustSize();
             return std::unique_ptr<QWidget>(std::move(dialog));
         }},
        {"boardwork-intro",
         [](const auto&, QWidget& stage, int page) {
             auto dialog = std::make_unique<uibase::boardwork::BoardworkIntroductionDialog>([] {}, true, &stage);
             // The unique_ptr owns the dialog. Deleting itself on close would leave that pointer
             // dangling and free the dialog twice.
             dialog->setAttribute(Qt::WA_DeleteOnClose, false);
             // The page is reached by stepping forward, not by a jump: page 3 takes three calls
             // and page 0 none. The range of page is checked in runShowJob().
             for (int i = 0; i < page; ++i)
                 dialog->switchToNextPage();
             return std::unique_ptr<QWidget>(std::move(dialog));
         }},
    };
    return table;
}

} // namespace

// Table names come first, each table in its map's sorted order, then the three showcase lists.
// runShowJob() prints this list for an unknown name, so it has to draw on the same five sources as
// the lookup there.
QStringList showableWidgets()
{
    QStringList names;
    for (const auto& [name, maker] : makers())
        names << name;
    for (const auto& [name, maker] : stagedMakers())
        names << name;
    names << messageShowcaseNames() << toolbarShowcaseNames() << marketplaceShowcaseNames();
    return names;
}

std::optional<double> scaleFactorOf(const std::string& text)
{
    bool ok = false;
    const double value = QString::fromStdString(text).toDouble(&ok);
    // Written as a negated range so that NaN, for which every comparison is false, is refused as
    // well. Both ends are allowed: "1" and "4" pass, "0.99" does not.
    if (!ok || !(value >= 1.0 && value <= 4.0))
        return std::nullopt;
    return value;
}

std::optional<QSize> screenSizeOf(const std::string& text)
{
    // The separator is a small x. "1280x800" gives two parts; "1280" gives one and "1280x800x2"
    // three, and both are refused.
    const QStringList parts = QString::fromStdString(text).split(QLatin1Char('x'));
    if (parts.size() != 2)
        return std::nullopt;
    bool wideOk = false;
    bool highOk = false;
    // A part that is no whole number becomes 0 and clears its flag. "1280x" has two parts, but the
    // empty second one fails here. The flags are read only after both conversions.
    const QSize size(parts[0].toInt(&wideOk), parts[1].toInt(&highOk));
    if (!wideOk || !highOk || size.width() < 320 || size.height() < 240 || size.width() > 7680 || size.height() > 4320)
        return std::nullopt;
    return size;
}

// Returns 2 before any widget is made if the name or page is wrong, and 1 if the picture cannot be
// written. Needs a running QApplication, because it creates widgets and turns the event loop
// itself.
int runShowJob(std::shared_ptr<IObjectRegistry> registry, const QString& widget, const QString& file,
               std::ostream& out, std::ostream& err, std::optional<std::string> page,
               std::shared_ptr<worksheet::model::INode> document)
{
    const auto found = makers().find(widget);
    const auto staged = stagedMakers().find(widget);
    const bool message = messageShowcaseNames().contains(widget);
    const bool toolbar = toolbarShowcaseNames().contains(widget);
    const bool marketplace = marketplaceShowcaseNames().contains(widget);
    // Past this test the name is in at least one of the five sources, which the choice of maker
    // below relies on.
    if (found == makers().end() && staged == stagedMakers().end() && !message && !toolbar && !marketplace) {
        MessageLine(err) << "Unknown widget '" << widget.toStdString() << "'; known: "
            << showableWidgets().join(QStringLiteral(", ")).toStdString();
        return 2;
    }
    int pageIndex = 0;
    if (page) {
        bool ok = false;
        pageIndex = QString::fromStdString(*page).toInt(&ok);
        // A page given for any other widget is refused, even a valid number, rather than silently
        // ignored.
        if (!ok || pageIndex < 0 || pageIndex >= uibase::boardwork::BoardworkIntroductionDialog::pageCount ||
            widget != QLatin1String("boardwork-intro")) {
            MessageLine(err) << "-page needs boardwork-intro and a page from 0 to 8";
            return 2;
        }
    }
    // Declared before shown, so it is destroyed after it. A widget that has the stage as its
    // parent is then deleted by its own pointer first and leaves the stage's children, so it is
    // not deleted twice.
    QWidget stage;
    ToolbarShowcase showcase;
    if (toolbar)
        showcase = makeToolbarShowcase(widget, registry, document);
    // Only the chosen branch runs, so a single maker is called. The order settles a name found in
    // several sources: toolbar, message, marketplace, plain table, staged table. The last branch
    // uses staged without a test, because the check above leaves no other case.
    const std::unique_ptr<QWidget> shown = toolbar                   ? std::move(showcase.owner)
                                           : message                 ? makeMessageShowcase(widget)
                                           : marketplace             ? makeMarketplaceShowcase(widget)
                                           : found != makers().end() ? found->second(registry)
                                                                     : staged->second(registry, stage, pageIndex);
    // A toolbar showcase may name a separate widget to photograph while its owner is kept alive in
    // shown. Moving the owner out above leaves the picture member as it was. In the other cases
    // both names mean the same widget, and the second show() changes nothing.
    QWidget* pictured = toolbar && showcase.picture ? showcase.picture.data() : shown.get();
    shown->show();
    pictured->show();
    // The start-up queue shows its first widget on a later turn of the event loop.
    for (int turn = 0; turn < 3; ++turn) {
        // Posted events are delivered first, then whatever is pending is processed. Work that one
        // turn queues, such as laying out a widget just shown, can so be done in the next.
        QCoreApplication::sendPostedEvents();
        QApplication::processEvents();
    }
    // Has to come before the check and the grab, so that both see the widgets after this wait.
    waitForAnimations();
    // Looks at every visible top-level window, not just the pictured one, as a maker may open
    // more. Findings are only reported: the picture is still written and the exit code does not
    // change.
    for (const QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            for (const QString& problem : hiddenWidgets(*window))
                MessageLine(err) << "Not fully visible: " << problem.toStdString();
    }
    // Taken while the widget is still shown and laid out. Hiding comes afterwards, and the file is
    // written from this copy.
    const QPixmap picture = pictured->grab();
    pictured->hide();
    shown->hide();
    if (!reportWrite(FileSystem::writeImage(file, picture.toImage(), "PNG"), err))
        return 1;
    // Width and height are in device pixels: a widget of 480 x 320 at a ratio of 2 is reported as
    // 960 x 640.
    out << "Wrote " << widget.toStdString() << " to " << file.toStdString() << " (" << picture.width() << " x "
        << picture.height() << " pixels, device pixel ratio " << picture.devicePixelRatio() << ")\n";
    return 0;
}

} // namespace JXV::Host
