// SelectedTextLineEdit, a line edit whose whole text is selected whenever it takes the focus.
#pragma once

#include <Vistrel/VistrelExport.h>

#include <QLineEdit>
#include <QPointer>
#include <QTimer>

namespace JXV::uibase {

// A line edit whose whole text is selected whenever it takes the focus.
class JXV_VISTREL_EXPORT SelectedTextLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit SelectedTextLineEdit(QWidget* parent = nullptr)
        : QLineEdit(parent)
    {
    }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        QLineEdit::focusInEvent(event);
        // After the mouse press that may have brought the focus has been handled.
        QTimer::singleShot(0, this, [this] { selectAll(); });
    }
};

} // namespace JXV::uibase
