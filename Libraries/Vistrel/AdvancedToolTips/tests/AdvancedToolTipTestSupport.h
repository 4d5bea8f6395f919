/*
 * Gives the tooltip tests a throwaway file tree, Core services with a hand-driven clock, and
 * helpers that send synthetic events to widgets. Environment creates the folders and registers the
 * path variables in its constructor; manager() then resolves those variables and wires callbacks
 * that record videos and links instead of opening them. The event helpers deliver synchronously,
 * so a test can check the result on the next line.
 */
#pragma once
// Temporary folders standing for "$(UserData)", the user tooltip folder and the installed archive,
// with the Core services a manager takes, and makers of archives and pictures.

#include <Vistrel/AdvancedToolTips/AdvancedToolTipWidget.h>
#include <Vistrel/AdvancedToolTips/AdvancedToolTipManager.h>
#include <Vistrel/TaggedPushButton.h>
#include <Vistrel/AdvancedToolTips/FileBasedAdvancedToolTipDataSource.h>

#include <Core/FileSystem/PathFactory.h>
#include <Core/FileSystem/PathProvider.h>
#include <Core/FeatureRegistry.h>
#include <Core/impl/Localization.h>
#include <Core/testing/ManualTimerFactory.h>

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTimer>

#include <memory>
#include <string>
#include <vector>

namespace JXV::tooltiptest {

// A control built the way the host builds one: it constructs the virtual base itself.
class ToolTipButton : public AdvancedToolTipWidget<uibase::TaggedPushButton>
{
public:
    explicit ToolTipButton(const QString& id = {}, const QString& toolTip = {}, QWidget* parent = nullptr)
        : uibase::TaggedPushButton(parent)
    {
        setObjectName(id);
        setToolTip(toolTip);
    }
};

// On release the set of held buttons is empty, because Qt leaves the button that caused a release
// out of buttons(); the press reports the left button as held.
inline void sendMouse(QWidget& widget, QEvent::Type type)
{
    QMouseEvent event(type, QPointF(3, 3), QPointF(widget.mapToGlobal(QPoint(3, 3))), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&widget, &event);
}

// For events where the type alone matters, such as the Enter and Leave that MouseOverEventFilter
// looks at.
inline void sendSimple(QWidget& widget, QEvent::Type type)
{
    QEvent event(type);
    QCoreApplication::sendEvent(&widget, &event);
}

// The local point is fixed; only the screen position varies, as that is what decides where a popup
// appears.
inline void requestToolTip(QWidget& widget, QPoint global)
{
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), global);
    QCoreApplication::sendEvent(&widget, &help);
}

// Creates missing parent folders first and replaces earlier content.
inline void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
}

// A file that cannot be opened gives an empty array, not an error.
inline QByteArray readFile(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// Needs Qt's JPEG image plugin; without it the save fails and the array stays empty.
inline QByteArray jpegBytes(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// An argument of {} leaves the field absent, while "" makes it present but empty; the tests rely
// on the difference.
inline AdvancedToolTipData record(std::optional<QString> video, std::optional<QString> link,
                                  std::optional<QString> preview)
{
    return AdvancedToolTipData{std::move(video), std::move(link), std::move(preview)};
}

// Closes every message box that opens from now on, recording its text; for the modal boxes the
// manager shows.
class MessageBoxCloser
{
public:
    // Must exist before the box opens, since a modal box blocks its caller. The timer still fires
    // then, because the box runs its own event loop, and looks for an active box every 5 ms.
    MessageBoxCloser()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                texts.push_back(box->text().toStdString());
                box->accept();
            }
        });
        m_timer.start();
    }
    std::vector<std::string> texts;

private:
    QTimer m_timer;
};

// The temporary world of one test: folders, services and the recorded callbacks.
struct Environment
{
    explicit Environment(bool internalUsage = false)
    {
        // Only the user data and shipped folders are created. The AdvancedToolTips folder below
        // the user data is registered but not made, so a test starts without it.
        QDir().mkpath(userData());
        QDir().mkpath(shipped());
        provider->registerPath("UserData", userData(), {});
        provider->registerPath("UserDataAdvancedToolTips", userData() + "/AdvancedToolTips", {"INTERNAL"});
        provider->registerPath("PreInstalledAdvancedToolTips", shipped(), {"INTERNAL"});
        features->addFeatures(QJsonArray{QJsonObject{{"id", "INTERNAL_USAGE_FEATURE"}, {"active", internalUsage}}});
    }

    QString userData() const { return dir.path() + "/UserData"; }
    QString shipped() const { return dir.path() + "/Ship"; }
    QString userFolder() const { return userData() + "/AdvancedToolTips"; }
    QString preInstalled() const { return shipped() + "/AdvancedToolTips.jxvres"; }
    FileSystem::IPathPtr path(const QString& text) const { return factory->createPath(text); }

    // An archive folder with its version, enciphered data and pictures.
    void writeArchive(const QString& folder, const QByteArray& version, const AdvancedToolTipTable& table,
                      const std::vector<QString>& pictures = {}) const
    {
        QDir().mkpath(folder);
        writeFile(folder + "/version", version);
        // Takes the same route as the data source in reverse: table to JSON text, then enciphered,
        // so that a source on this file can read it.
        writeFile(folder + "/AdvancedToolTipData.ejson",
                  FileBasedAdvancedToolTipDataSource::encipher(FileBasedAdvancedToolTipDataSource::toJsonText(table)));
        for (const QString& picture : pictures)
            writeFile(folder + "/" + picture, jpegBytes(40, 20));
    }

    // The callbacks capture this environment, so it must outlive the manager it returns.
    std::unique_ptr<AdvancedToolTipManager> manager(std::shared_ptr<IAdvancedToolTipDataSource> source = nullptr)
    {
        return std::make_unique<AdvancedToolTipManager>(
            features, timers, factory, localization, path("$(PreInstalledAdvancedToolTips)/AdvancedToolTips.jxvres"),
            path("$(UserDataAdvancedToolTips)"), [this](const QString& v) { videos.push_back(v); },
            [this](const QString& l) { links.push_back(l); }, std::move(source));
    }

    // Declared first and so destroyed last: the folder is still there while the services below are
    // torn down.
    QTemporaryDir dir;
    std::shared_ptr<FileSystem::PathProvider> provider = std::make_shared<FileSystem::PathProvider>();
    // Uses provider in its initialiser, so it has to stay declared after it.
    std::shared_ptr<FileSystem::PathFactory> factory = std::make_shared<FileSystem::PathFactory>(provider);
    std::shared_ptr<FeatureRegistry> features = std::make_shared<FeatureRegistry>();
    std::shared_ptr<testclock::ManualTimerFactory> timers = std::make_shared<testclock::ManualTimerFactory>();
    std::shared_ptr<Localization> localization = std::make_shared<Localization>();
    std::vector<QString> videos;
    std::vector<QString> links;
};

} // namespace JXV::tooltiptest
