/*
 * Writes a small tooltip archive into a temporary folder, sets a tooltip manager to work on it and
 * registers one button there. When the widget is shown, it sends the button a tooltip event, finds
 * the popup through the manager and copies its picture into a label. The archive has to be
 * complete before the manager is made, and the button registered before the event is sent. The
 * button's object name ties the archive entry, the button and the lookup together.
 */
#include <Host/TooltipDemo.h>

#include <Vistrel/AdvancedToolTips/AdvancedToolTipWidget.h>
#include <Vistrel/AdvancedToolTips/AdvancedToolTipManager.h>
#include <Vistrel/AdvancedToolTips/AdvancedToolTipPreviewWidget.h>
#include <Vistrel/AdvancedToolTips/AdvancedToolTipWidgetController.h>
#include <Vistrel/AdvancedToolTips/FileBasedAdvancedToolTipDataSource.h>
#include <Vistrel/TaggedPushButton.h>

#include <Core/BaseException.h>
#include <Core/FileSystem/FileWriting.h>
#include <Core/FileSystem/IPathFactory.h>
#include <Core/IFeatureRegistry.h>
#include <Core/ILocalization.h>
#include <Core/IObjectRegistry.h>
#include <Core/ITimerFactory.h>

#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QVBoxLayout>

namespace JXV::Host {

namespace {

class DemoButton : public AdvancedToolTipWidget<uibase::TaggedPushButton>
{
public:
    // The button class can be initialised from here because it is a virtual base of the template:
    // the most derived class constructs it, so the parent has to be passed at this point.
    explicit DemoButton(QWidget* parent) : uibase::TaggedPushButton(parent) {}
};

// The sample archive: a version, the enciphered data of one control and its preview picture.
QString writeSampleArchive(const QString& folder)
{
    const QString archive = folder + QStringLiteral("/AdvancedToolTips.jxvres");
    // Creates the archive folder first, because the three files below are written into it.
    QDir().mkpath(archive);
    QImage preview(320, 180, QImage::Format_RGB32);
    preview.fill(QColor(0xD6, 0xE6, 0xF3));
    QPainter painter(&preview);
    painter.setPen(QPen(QColor(0x34, 0x67, 0x9A), 8));
    painter.drawRect(preview.rect().adjusted(20, 20, -20, -20));
    painter.drawLine(130, 60, 130, 120);
    painter.drawLine(130, 60, 200, 90);
    painter.drawLine(200, 90, 130, 120);
    // Ends painting before the image is encoded, so the painter no longer holds it.
    painter.end();
    // Turns a failed write into an exception. It leaves through the TooltipDemo constructor and
    // makeTooltipDemo, so no demo is made over half an archive.
    const auto require = [](const FileSystem::WriteResult& written) {
        if (!written)
            JXV_THROW(BaseException, written.message().toStdString());
    };
    require(FileSystem::writeImage(archive + QStringLiteral("/insert_table.jpg"), preview, "JPG"));
    // The key is the button's object name. The picture is given by its full path in the archive,
    // the same one it was just written to.
    const AdvancedToolTipTable table = {
        {QStringLiteral("insertTableButton"),
         {std::nullopt, QStringLiteral("https://example.invalid/help/tables"), archive + QStringLiteral("/insert_table.jpg")}}};
    // The text goes through the data source's own toJsonText and encipher, so that the file has
    // the form the same class reads back.
    require(FileSystem::writeFile(archive + QStringLiteral("/AdvancedToolTipData.ejson"),
                                  FileBasedAdvancedToolTipDataSource::encipher(FileBasedAdvancedToolTipDataSource::toJsonText(table))));
    require(FileSystem::writeFile(archive + QStringLiteral("/version"), QByteArray("1")));
    return archive;
}

class TooltipDemo : public QWidget
{
public:
    explicit TooltipDemo(const std::shared_ptr<IObjectRegistry>& registry)
    {
        // m_folder is already constructed when the constructor body runs, so its path can be used
        // here.
        const QString archive = writeSampleArchive(m_folder.path());
        auto paths = registry->getObject<FileSystem::IPathFactory>(FileSystem::IPathFactory::ID);
        m_manager = std::make_unique<AdvancedToolTipManager>(
            registry->getObject<IFeatureRegistry>(IFeatureRegistry::ID),
            registry->getObject<ITimerFactory>(ITimerFactory::ID), paths,
            registry->getObject<ILocalization>(ILocalization::ID), paths->createPath(archive),
            paths->createPath(m_folder.path() + QStringLiteral("/user")), [](const QString&) {}, [](const QString&) {},
            std::make_shared<FileBasedAdvancedToolTipDataSource>(
                paths->createPath(archive + QStringLiteral("/AdvancedToolTipData.ejson"))));
        m_manager->setToolTipConfig(AdvancedToolTipConfig{0, 160, 90});

        auto* layout = new QVBoxLayout(this);
        m_button = new DemoButton(this);
        // Set before addWidgets, because showEvent asks the manager for the controller under this
        // name, and the archive entry uses it too.
        m_button->setObjectName(QStringLiteral("insertTableButton"));
        m_button->setText(QStringLiteral("Insert table"));
        m_button->setToolTip(QStringLiteral("Insert a table"));
        m_button->setOutputTarget(worksheet::model::OutputTarget::Tablet);
        m_button->setInteractiveOnTablet(true);
        layout->addWidget(m_button);
        m_picture = new QLabel(this);
        layout->addWidget(m_picture);
        // Comes last, when the button has its name, text and target and the manager its
        // configuration.
        m_manager->addWidgets({m_button});
    }

    // Asks for the tooltip as hovering does and pictures the popup it opened.
    void showEvent(QShowEvent* event) override
    {
        QWidget::showEvent(event);
        // Carries the same point twice, in the button's own coordinates and on the screen, as Qt
        // does for a real hover at (4, 4).
        QHelpEvent request(QEvent::ToolTip, QPoint(4, 4), m_button->mapToGlobal(QPoint(4, 4)));
        // sendEvent delivers at once and returns after handling, so the event may live on the
        // stack and the popup can be looked for in the next statement.
        QCoreApplication::sendEvent(m_button, &request);
        auto* controller = dynamic_cast<AdvancedToolTipWidgetController*>(
            m_manager->controller(QStringLiteral("insertTableButton")).get());
        // A missing controller, or a controller or popup of another type, gives null here; the
        // label then stays empty and the demo still shows.
        auto* popup = controller ? dynamic_cast<AdvancedToolTipPreviewWidget*>(controller->popup()) : nullptr;
        if (popup && popup->container()) {
            // Brings the container to the size its content asks for, since grab pictures it at its
            // current size.
            popup->container()->adjustSize();
            m_picture->setPixmap(popup->container()->grab());
        }
    }

private:
    // Declared before the manager and so destroyed after it: the folder and its files are removed
    // only once the manager is gone.
    QTemporaryDir m_folder;
    std::unique_ptr<AdvancedToolTipManager> m_manager;
    // The button and the label are children of this widget, which deletes them in its base
    // destructor, after the manager. These pointers own nothing.
    DemoButton* m_button = nullptr;
    QLabel* m_picture = nullptr;
};

} // namespace

std::unique_ptr<QWidget> makeTooltipDemo(const std::shared_ptr<IObjectRegistry>& registry)
{
    return std::make_unique<TooltipDemo>(registry);
}

} // namespace JXV::Host
