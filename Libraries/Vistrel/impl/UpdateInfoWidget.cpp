/*
 * Shows a banner with a link to a newer version. The label is hidden by its constructor and
 * appears once setUpdateText receives a usable notification. linkTarget chooses the address, and a
 * click goes through the link opener in utils instead of QLabel's own handling.
 */
#include <Vistrel/impl/UpdateInfoWidget.h>

#include <Vistrel/StartLayerStyle.h>
#include <Vistrel/StartScreenSettings.h>
#include <Vistrel/Utils.h>

#include <Core/BaseException.h>

#include <Strata/UpdateNotificationData.h>

#include <QUrl>

namespace JXV::uibase {

UpdateInfoWidget::UpdateInfoWidget(QWidget* parent) : QLabel(parent)
{
    setAlignment(Qt::AlignCenter);
    setMouseTracking(false);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    utils::openLinksWithUrlOpener(this);
    setStyleSheet(
        QStringLiteral("QLabel { border-radius: %1; background-color: %2; padding: %3px; color: black; }")
            .arg(StartLayerStyle::borderRadiusCssString, QStringLiteral("#F8B9B6"))
            .arg(10));
    hide();
}

void UpdateInfoWidget::initialize(const UpdateNotificationData& notification) { setUpdateText(notification); }

QString UpdateInfoWidget::linkTarget(const UpdateNotificationData& notification)
{
    const QString downloadPage = QString::fromLatin1(StartScreenSettings::websiteUrl) +
                                 QLatin1String(StartScreenSettings::downloadPath);
    if (notification.downloadUrl.isEmpty())
        return downloadPage;
    // The address comes from a server's answer: only a web page may be opened from here.
    const QUrl url(notification.downloadUrl, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // An address without a host, such as "https:file", falls back to the download page as well.
    if (!url.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) ||
        url.host().isEmpty()) {
        JXV_WARN("The update's download address is not a web address (scheme '" + scheme.toStdString() +
                 "'); the download page is linked instead.");
        return downloadPage;
    }
    return notification.downloadUrl;
}

void UpdateInfoWidget::setUpdateText(const UpdateNotificationData& notification)
{
    // A notification that fails this test changes nothing, so a banner already on show keeps its
    // text.
    if (notification.informationUrl.isEmpty() || !notification.isValid)
        return;
    // The address is escaped so that a quote in it cannot end the href attribute. The three-string
    // arg() substitutes in one pass; chained calls could take a percent escape such as %20 in the
    // address for a placeholder.
    const QString text = tr("The new version is available!") +
                         QStringLiteral(" %1 <a href=\"%2\">%3</a>.")
                             .arg(tr("Update for free to benefit from our improvements."),
                                  linkTarget(notification).toHtmlEscaped(), tr("Update now"));
    setText(text);
    show();
}

int UpdateInfoWidget::fixedHeight() const { return height() + 20; }

} // namespace JXV::uibase
