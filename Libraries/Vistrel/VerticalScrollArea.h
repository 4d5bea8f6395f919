// VerticalScrollArea, a scroll area that reports its vertical scroll bar appearing and going.
#pragma once

#include <Vistrel/VistrelExport.h>

#include <QScrollArea>

namespace JXV::uibase {

// A scroll area that reports its vertical scroll bar appearing and going, and widens its size hints
// by the bar while it shows.
class JXV_VISTREL_EXPORT VerticalScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    explicit VerticalScrollArea(QWidget* parent = nullptr);

    bool isScrollBarVisible() const;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QSize sizeHint() const override;
    QSize viewportSizeHint() const override;

Q_SIGNALS:
    void verticalScrollBarVisibilityChanged(bool visible);

private:
    QSize widened(QSize size) const;

    bool m_scrollBarVisible = false;
};

} // namespace JXV::uibase
