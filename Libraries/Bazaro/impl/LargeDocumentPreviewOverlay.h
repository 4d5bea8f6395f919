#pragma once

#include <Bazaro/BazaroExport.h>

#include "DocumentPreviewWidget.h"

#include <QPointer>
#include <QWidget>

class QToolButton;

namespace JXV::marketplace::ui {

// Lies over the whole marketplace dialog and shows one worksheet's pages large on a white veil. The
// frame takes the shape of the pages for the output target.
class JXV_BAZARO_EXPORT LargeDocumentPreviewOverlay : public QWidget
{
public:
    explicit LargeDocumentPreviewOverlay(QWidget* parent);

    void showPreview(const std::vector<QImage>& pages, unsigned long index);
    void hidePreview();
    void updatePreviewImage(unsigned long index, const QImage& image);
    void updatePreviewError(unsigned long index);
    void setOutputTarget(worksheet::model::OutputTarget target);
    nod::connection connectRequestPreviewPageSignal(const DocumentPreviewWidget::PageFunction& function) const;

    void updateOverlayPositions();
    QRect previewRect(const QRect& area) const;
    bool checkPortraitMode() const;
    double boardworkAspectRatio() const;

    DocumentPreviewWidget* preview() const { return m_preview; }
    QToolButton* closeButton() const { return m_closeButton; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    DocumentPreviewWidget* m_preview;
    QToolButton* m_closeButton;
    mutable bool m_portrait = true;
    worksheet::model::OutputTarget m_outputTarget = worksheet::model::OutputTarget::Paper;
    // Guarded: the widget that had the focus may go while the overlay is open.
    QPointer<QWidget> m_focusOwner;
};

// The frame for an available width and height, computed in 64 bits; a size or divisor of 0 or less
// gives an empty frame. boardRatio is used for the board only.
JXV_BAZARO_EXPORT QSize largePreviewFrameSize(worksheet::model::OutputTarget target, std::int64_t availableWidth,
                                              std::int64_t availableHeight, bool portrait, double boardRatio);

} // namespace JXV::marketplace::ui
