// The helpers every widget of the base UI shares: drag and drop, fonts, placement, painting, style sheets.
#pragma once

// The helpers every widget of the base UI shares: drag-and-drop paths, fonts, dialog placement,
// screens, painting, fades, the standard style sheets and file-dialog name filters.

#include <Vistrel/VistrelExport.h>

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAbstractButton;
class QComboBox;
class QDialog;
class QLabel;
class QMimeData;
class QPainter;
class QPropertyAnimation;
class QScreen;
class QTableView;
class QWidget;

namespace JXV::FileSystem {
class IPath;
class IPathFactory;
} // namespace JXV::FileSystem

namespace JXV::uibase::utils {

// Drag-and-drop data. The copy belongs to the caller.
JXV_VISTREL_EXPORT QMimeData* copyMimeData(const QMimeData* source, std::vector<QString> excludedFormats);
JXV_VISTREL_EXPORT std::shared_ptr<FileSystem::IPath> pathFromMimeData(const QMimeData& data,
                                                                       std::shared_ptr<FileSystem::IPathFactory> factory);
JXV_VISTREL_EXPORT bool mimeDataHasImagePath(const QMimeData& data, std::shared_ptr<FileSystem::IPathFactory> factory);
JXV_VISTREL_EXPORT bool mimeDataHasLocalImagePath(const QMimeData& data, std::shared_ptr<FileSystem::IPathFactory> factory);
// The suffixes (without dot, lower case) of the image content files.
const std::vector<QString>& imageFileExtensions();
// The name a format's data is stored under in a copy: for Qt's platform formats the quoted name.
QString mimeFormatStorageName(const QString& format);

// Fonts.
JXV_VISTREL_EXPORT void setWidgetFontSize(QWidget* widget, int pointSize);
JXV_VISTREL_EXPORT void scaleWidgetFontSize(QWidget* widget, float factor);
JXV_VISTREL_EXPORT void applyBoldFont(QWidget* widget);
// The point size scaled by factor (float product, truncated); nothing for factors below 0.1.
JXV_VISTREL_EXPORT std::optional<int> scaledPointSize(int pointSize, float factor);

// Sizes, parents and placement.
JXV_VISTREL_EXPORT void adjustSizeDelayed(QWidget* widget);
void applyDialogDefaults(QDialog* dialog);
void setDialogParent(QDialog* dialog, QWidget* parent);
JXV_VISTREL_EXPORT void adjustGeometryBasedOnFrame(QWidget* widget, const QRect& frameRect);
JXV_VISTREL_EXPORT void centerDialogOnParentWidget(QDialog* dialog, float sizeFactor, bool fixedSize);
JXV_VISTREL_EXPORT void scaleSubwidgetWidthBasedOnParent(QPointer<QWidget> widget, QPointer<QWidget> parent, float percentage);

// The arithmetic of centring a dialog, apart from any screen. The dialog's size relative to its
// parent: limited by the available area less the frame extra when there is a screen, never below
// the current size.
JXV_VISTREL_EXPORT QSize dialogSizeOverParent(QSize current, QSize parent, float sizeFactor, std::optional<QSize> frameExtra,
                                              std::optional<QSize> available);
// The frame rectangle centred over the parent.
JXV_VISTREL_EXPORT QRect centredOver(const QRect& frame, const QRect& parent);
// The rectangle moved into the area; the top and left edges win when it is larger.
JXV_VISTREL_EXPORT QRect keptInside(QRect rectangle, const QRect& area);

// Screens and DPI.
JXV_VISTREL_EXPORT QScreen* screen(const QWidget* widget);
JXV_VISTREL_EXPORT float pixelDeviceRatio();
JXV_VISTREL_EXPORT float pixelDeviceRatio(const QWidget* widget);
float fontScalingCompensationFactor(const QScreen* screen);
JXV_VISTREL_EXPORT float systemScreenDpiScale(const QScreen* screen);
JXV_VISTREL_EXPORT bool isLowResolutionDisplay(const QWidget* widget);
JXV_VISTREL_EXPORT bool isLowResolutionHeight(int screenHeight);

// Images and painting.
JXV_VISTREL_EXPORT QImage imageToGrayscale(QImage image);
JXV_VISTREL_EXPORT int greyValue(int red, int green, int blue);
JXV_VISTREL_EXPORT void drawOutlinedText(QPainter* painter, const QRect& rect, const QString& text, QColor textColor,
                                         QColor outlineColor, int outlineWidth, int flags);
void fillBackgroundWithUpperCornersRounded(QWidget* widget, int radius, QColor color);

// Saves the painter's state and restores it when it goes.
class JXV_VISTREL_EXPORT PainterGuard
{
public:
    explicit PainterGuard(QPainter& painter);
    ~PainterGuard();
    PainterGuard(const PainterGuard&) = delete;
    PainterGuard& operator=(const PainterGuard&) = delete;

private:
    QPainter& m_painter;
};

// Opacity fades.
QPropertyAnimation* createWidgetOpacityFadeAnimation(QWidget* widget, float startOpacity, float endOpacity,
                                                     int durationMs);
void startWidgetOpacityFadeAnimation(QWidget* widget, float startOpacity, float endOpacity, int durationMs,
                                     bool hideWhenFinished, std::function<void()> onFinished);

// Style sheets: appended to the widget's own, except the dark table's, which replaces it.
JXV_VISTREL_EXPORT void appendStyleSheet(QWidget* widget, const QString& styleSheet);
JXV_VISTREL_EXPORT void applyColoredButtonStyle(QAbstractButton* button, QString textColor, QString backgroundColor);
JXV_VISTREL_EXPORT void applyFlatButtonStyle(QAbstractButton* button, bool withBorder, QString background, QString hoverBackground,
                                             QString pressedBackground);
JXV_VISTREL_EXPORT void applyWhiteLabelTextStyle(QWidget* widget);
JXV_VISTREL_EXPORT void applyWhiteButtonTextStyle(QWidget* widget);
JXV_VISTREL_EXPORT void applyDarkTableStyle(QTableView* view);
JXV_VISTREL_EXPORT void applyDarkGroupBoxStyle(QWidget* widget);
JXV_VISTREL_EXPORT void applyWhiteBoxStyle(QWidget* widget);
JXV_VISTREL_EXPORT void prepareComboBox(QComboBox* box);

// File-dialog name filters: "Description (*.a *.b )", each pattern followed by one blank.
JXV_VISTREL_EXPORT QString createFileFilter(std::string description, std::vector<QString> suffixes);
JXV_VISTREL_EXPORT QString firstSuffixFromFileFilterString(QString filter);

// Opens a link with the desktop's handler: http, https and mailto only; any other scheme is refused
// with a warning naming it. Returns whether the link was handed on.
JXV_VISTREL_EXPORT bool openUrl(const QString& text);
// The label's links open through openUrl, never through the label itself.
void openLinksWithUrlOpener(QLabel* label);

} // namespace JXV::uibase::utils
