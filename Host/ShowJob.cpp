#include <Host/ShowJob.h>

#include <Host/HostMainWindow.h>

#include <Vistrel/impl/ButtonPopupMenu.h>
#include <Vistrel/impl/ClickableLabel.h>
#include <Vistrel/impl/HoverableToolButton.h>
#include <Vistrel/impl/ProgressBarDialog.h>
#include <Vistrel/impl/SelectedTextLineEdit.h>
#include <Vistrel/impl/SpinBoxStyle.h>
#include <Vistrel/impl/TaggedPushButton.h>
#include <Vistrel/impl/UndoRedoLineEdit.h>
#include <Vistrel/impl/VerticalScrollArea.h>
#include <Vistrel/impl/WordWrapLabel.h>

#include <QApplication>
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
             for (int i = 1; i <= 20; ++i)
                 layout->addWidget(new QLabel(QStringLiteral("Row %1").arg(i)));
             area->setWidget(content);
             area->resize(200, 150);
             return std::unique_ptr<QWidget>(std::move(area));
         }},
        {"WordWrapLabel",
         [](const auto&) {
             auto label = std::make_unique<uibase::WordWrapLabel>();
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

} // namespace

QStringList showableWidgets()
{
    QStringList names;
    for (const auto& [name, maker] : makers())
        names << name;
    return names;
}

std::optional<double> scaleFactorOf(const std::string& text)
{
    bool ok = false;
    const double value = QString::fromStdString(text).toDouble(&ok);
    if (!ok || !(value >= 1.0 && value <= 4.0))
        return std::nullopt;
    return value;
}

int runShowJob(std::shared_ptr<IObjectRegistry> registry, const QString& widget, const QString& file,
               std::ostream& out, std::ostream& err)
{
    const auto found = makers().find(widget);
    if (found == makers().end()) {
        err << "Unknown widget '" << widget.toStdString() << "'; known: "
            << showableWidgets().join(QStringLiteral(", ")).toStdString() << '\n';
        return 2;
    }
    const std::unique_ptr<QWidget> shown = found->second(registry);
    shown->show();
    QApplication::processEvents();
    const QPixmap picture = shown->grab();
    shown->hide();
    if (!picture.save(file, "PNG")) {
        err << "Could not write " << file.toStdString() << '\n';
        return 1;
    }
    out << "Wrote " << widget.toStdString() << " to " << file.toStdString() << " (" << picture.width() << " x "
        << picture.height() << " pixels, device pixel ratio " << picture.devicePixelRatio() << ")\n";
    return 0;
}

} // namespace JXV::Host
