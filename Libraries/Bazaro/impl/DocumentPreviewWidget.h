/*
 * Keeps a list of page images together with the index of the current one, and draws that page as a
 * pixmap inside a plain Qt widget. Pages reach it through the setters, either as a whole list or
 * one by one by index, and a page that could not be fetched is reported by index as well. Qt
 * listeners hear of a change through previewImageChanged, while the request for a page goes out
 * through a nod signal.
 */
#pragma once

#include <Bazaro/BazaroExport.h>

#include <Trovia/OutputTarget.h>

#include <nod/nod.hpp>

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QWidget>

#include <functional>
#include <vector>

class QLabel;
class QToolButton;

namespace JXV::marketplace::ui {

// The preview pages of one marketplace worksheet, one page at a time, with a page label and arrows
// over the picture. It loads nothing: its owner hands it the pages and is asked for missing ones
// through the request-preview-page signal.
class JXV_BAZARO_EXPORT DocumentPreviewWidget : public QWidget
{
    Q_OBJECT

public:
    using PageFunction = std::function<void(unsigned long)>;

    DocumentPreviewWidget(QWidget* parent, bool large);

    void registerShowLargePreviewFunction(const PageFunction& function);
    // Destroying a plain nod::connection does not disconnect it. A caller whose function captures
    // something that may die before this widget has to disconnect it or keep it in a
    // nod::scoped_connection.
    nod::connection connectRequestPreviewPageSignal(const PageFunction& function) const;

    void setPreviewImages(const std::vector<QImage>& pages, unsigned long index);
    void setLegacyPreview(const QImage& image);
    void updatePreviewImage(unsigned long index, const QImage& image);
    void updatePreviewError(unsigned long index);
    void clearPreviewImages();

    void setCurrentPreviewIdx(unsigned long index);
    void previousPreview();
    void nextPreview();

    void setOutputTarget(worksheet::model::OutputTarget target);

    QImage currentPreviewImage() const;
    QPixmap currentPreview() const { return m_previewPixmap; }
    QRect previewRect() const { return m_previewRect; }
    QRect failedPreviewRect() const { return m_failedRect; }
    // The index is 0 for a widget without pages too, so 0 alone does not prove that there is a
    // page: compare it with pageCount().
    unsigned long currentIndex() const { return static_cast<unsigned long>(m_currentPage); }
    std::size_t pageCount() const { return m_pages.size(); }
    bool isLegacy() const { return m_legacy; }
    bool isLargePreviewOffered() const { return m_largePreviewOffered; }

    void updateUI();
    void updatePreview();
    void updateOverlayPositions();
    void updateShowLargePreviewEnabled(const QPoint& position);
    void resetShowLargePreviewEnabled();

Q_SIGNALS:
    void previewImageChanged(unsigned long index);

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void selectPage(std::size_t index);
    // Check this before reading m_pages at m_currentPage: with no pages the test is 0 < 0, which
    // is false.
    bool currentPageExists() const { return m_currentPage < m_pages.size(); }

    bool m_large;
    std::vector<QImage> m_pages;
    std::vector<bool> m_failedPages;
    std::uint64_t m_currentPage = 0;
    QPixmap m_previewPixmap;
    QRect m_previewRect;
    QPixmap m_failedPixmap;
    QRect m_failedRect;
    bool m_currentPageFailed = false;
    QLabel* m_pageLabel;
    QToolButton* m_previousButton;
    QToolButton* m_nextButton;
    bool m_legacy = false;
    worksheet::model::OutputTarget m_outputTarget = worksheet::model::OutputTarget::Paper;
    PageFunction m_showLargePreview;
    bool m_largePreviewOffered = false;
    nod::signal<void(unsigned long)> m_requestPreviewPage;
};

} // namespace JXV::marketplace::ui
