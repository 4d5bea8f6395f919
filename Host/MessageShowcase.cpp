/*
 * Builds sample pages for the message widgets and hands each one out by name as a window the
 * caller owns. makeMessageShowcase compares the name with fixed strings and calls the matching
 * builder; messageShowcaseNames lists the same strings, so a new sample needs an entry in both.
 * The banner, bar and notification builders fill a plain page through a vertical layout, while the
 * error sample is the message box itself.
 */
#include <Host/MessageShowcase.h>

#include <Vistrel/InfoBannerWidget.h>
#include <Vistrel/MessageBox.h>
#include <Vistrel/NotificationTable.h>
#include <Vistrel/NotificationTableModel.h>
#include <Vistrel/WarningBarWidget.h>

#include <Core/JsonUtils.h>

#include <QAction>
#include <QVBoxLayout>

namespace JXV::Host {

namespace {

// Ids that differ from row to row; notifications() casts them to the library's NotificationId.
enum SampleNotification : int
{
    UpdateNotification = 1,
    OfflineNotification = 2,
    LicenceNotification = 3,
};

std::unique_ptr<QWidget> infoBanner()
{
    auto page = std::make_unique<QWidget>();
    page->resize(640, 220);
    auto* layout = new QVBoxLayout(page.get());
    // The order of the rows matters: the button further down is attached by position, not by type.
    const struct
    {
        uibase::InfoBannerWidget::InfoType type;
        const char* text;
    } rows[] = {
        {uibase::InfoBannerWidget::Information, "A new version is ready. <a href=\"https://example.invalid\">Read more</a>"},
        {uibase::InfoBannerWidget::InformationInverted, "This worksheet opens read-only."},
        {uibase::InfoBannerWidget::Warning, "The pictures of this worksheet are missing.<br>Copy them again."},
        {uibase::InfoBannerWidget::Critical, "Saving failed."},
    };
    for (const auto& row : rows) {
        // The page is the parent of each banner, so the banners are deleted with it and need no
        // owner here.
        auto* banner = new uibase::InfoBannerWidget(row.type, page.get());
        banner->setText(QString::fromUtf8(row.text));
        layout->addWidget(banner);
    }
    layout->addStretch();
    // Layout index 2 is the third row, the Warning banner. The cast is unchecked, so inserting a
    // row before it moves the button to another banner, and index 4, the stretch, has no widget at
    // all. The empty handler makes a click do nothing.
    static_cast<uibase::InfoBannerWidget*>(layout->itemAt(2)->widget())->enableFunctionButton(QStringLiteral("Repair"), [] {});
    return page;
}

std::unique_ptr<QWidget> warningBar()
{
    auto page = std::make_unique<QWidget>();
    page->resize(640, 100);
    auto* layout = new QVBoxLayout(page.get());
    auto* autoHide = new uibase::WarningBarWidget(page.get(), uibase::WarningBarWidget::AutoHide);
    auto* closable = new uibase::WarningBarWidget(page.get(), uibase::WarningBarWidget::Closable);
    layout->addWidget(autoHide);
    layout->addWidget(closable);
    layout->addStretch();
    autoHide->setText(QStringLiteral("The marketplace cannot be reached at the moment."));
    // Only the closable bar is given a type; the other one shows the widget's default look.
    closable->setInfoType(uibase::WarningBarWidget::Critical);
    closable->setText(QStringLiteral("The upload failed."));
    return page;
}

std::unique_ptr<QWidget> notifications()
{
    auto page = std::make_unique<QWidget>();
    page->resize(640, 140);
    auto* layout = new QVBoxLayout(page.get());
    layout->setContentsMargins(0, 0, 0, 0);
    // The model is a child of the page, so it is not tied to the table that shows it, and the
    // action below is a child of the model.
    auto* model = new uibase::NotificationTableModel(page.get());
    model->addInfo(static_cast<uibase::NotificationId>(UpdateNotification),
                   QStringLiteral("Version 2.0 is ready. <a href=\"https://example.invalid\">What is new</a>"),
                   new QAction(QStringLiteral("Update now"), model), true);
    model->addWarning(static_cast<uibase::NotificationId>(OfflineNotification),
                      QStringLiteral("You are offline."), nullptr, false);
    model->addProminentWarning(static_cast<uibase::NotificationId>(LicenceNotification),
                               QStringLiteral("Your licence ends in 3 days."), nullptr, true);
    layout->addWidget(new uibase::NotificationTable(model, page.get()));
    layout->addStretch();
    return page;
}

std::unique_ptr<QWidget> errorBox()
{
    // The reason, path and source location are fixed values, so the box shows the same details
    // wherever and whenever it is built.
    FileLoadError error;
    error.reason = FileLoadReason::NotFound;
    FileLoadException fixture(error, "/Users/teacher/Worksheets/Fractions.jxvdoc", "WFT_ZADOZUDEV");
    fixture.setSourceLocation("Host/OpenDocument.cpp", "42", "openDocument");
    QMessageBox* box = uibase::messageBox::showError(QStringLiteral("Opening failed"), fixture, nullptr);
    // The gallery owns what it shows.
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    // With delete-on-close still set, closing the box would delete it and the unique_ptr would
    // then delete it a second time.
    return std::unique_ptr<QWidget>(box);
}

} // namespace

QStringList messageShowcaseNames()
{
    return {QStringLiteral("error-box"), QStringLiteral("info-banner"), QStringLiteral("notifications"),
            QStringLiteral("warning-bar")};
}

std::unique_ptr<QWidget> makeMessageShowcase(const QString& name)
{
    if (name == QLatin1String("info-banner"))
        return infoBanner();
    if (name == QLatin1String("warning-bar"))
        return warningBar();
    if (name == QLatin1String("notifications"))
        return notifications();
    if (name == QLatin1String("error-box"))
        return errorBox();
    return nullptr;
}

} // namespace JXV::Host
