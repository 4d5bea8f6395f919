// ButtonPopupMenu, a pop-up menu that opens at a button, moved by an offset.
#pragma once

#include <Vistrel/VistrelExport.h>

#include <QMenu>
#include <QPoint>

class QAbstractButton;

namespace JXV::uibase {

// A pop-up menu that opens at a button, moved by an offset.
class JXV_VISTREL_EXPORT ButtonPopupMenu : public QMenu
{
    Q_OBJECT

public:
    explicit ButtonPopupMenu(QWidget* parent = nullptr);

    void setButtonForPopupPosition(QAbstractButton* button, QPoint offset);

protected:
    void showEvent(QShowEvent*) override;

private:
    QAbstractButton* m_button = nullptr;
    QPoint m_offset;
};

} // namespace JXV::uibase
