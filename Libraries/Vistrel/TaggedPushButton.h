// TaggedPushButton, a push button with an overlay icon and a tooltip template.
#pragma once

#include <Vistrel/VistrelExport.h>

#include <QIcon>
#include <QPushButton>
#include <QString>

namespace JXV::uibase {

// A push button with an overlay icon, drawn disabled until the pointer is over it, and a tooltip
// template that can embed the button's own tooltip ("%1").
class JXV_VISTREL_EXPORT TaggedPushButton : public QPushButton
{
    Q_OBJECT

public:
    explicit TaggedPushButton(QWidget* parent = nullptr);
    TaggedPushButton(QIcon icon, QString text, QWidget* parent = nullptr);

    void setOverlayIcon(const QIcon& icon, int width, int height);
    void setCustomToolTip(QString toolTip);
    void clearCustomToolTip();

protected:
    void enterEvent(QEvent*) override;
    void leaveEvent(QEvent*) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool m_hovered = false;
    QIcon m_overlayIcon;
    int m_overlayHeight = 0;
    int m_overlayWidth = 0;
    bool m_baseToolTipSaved = false;
    QString m_savedToolTip;
};

} // namespace JXV::uibase
