// ClickableLabel, a label that reports presses and releases instead of handling them.
#pragma once

#include <Vistrel/VistrelExport.h>

#include <QLabel>

namespace JXV::uibase {

// A label that reports presses and releases instead of handling them.
class JXV_VISTREL_EXPORT ClickableLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ClickableLabel(QWidget* parent = nullptr)
        : QLabel(parent)
    {
    }

Q_SIGNALS:
    void clicked();
    void released(QMouseEvent* event);

protected:
    void mousePressEvent(QMouseEvent*) override { Q_EMIT clicked(); }
    void mouseReleaseEvent(QMouseEvent* event) override { Q_EMIT released(event); }
};

} // namespace JXV::uibase
