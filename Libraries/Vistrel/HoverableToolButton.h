// HoverableToolButton, a tool button that reports the pointer entering and leaving it.
#pragma once

#include <Vistrel/VistrelExport.h>

#include <QIcon>
#include <QSize>
#include <QString>
#include <QToolButton>

namespace JXV::uibase {

// A tool button that reports the pointer entering and leaving it.
class JXV_VISTREL_EXPORT HoverableToolButton : public QToolButton
{
    Q_OBJECT

public:
    explicit HoverableToolButton(QWidget* parent = nullptr);
    HoverableToolButton(QIcon icon, QSize iconSize, QString text, QWidget* parent = nullptr);

Q_SIGNALS:
    void mouseOverStateChanged(bool over);

protected:
    void enterEvent(QEvent*) override;
    void leaveEvent(QEvent*) override;
};

} // namespace JXV::uibase
