// UndoRedoLineEdit, a line edit that leaves the undo and redo shortcuts to the window's actions.
#pragma once

#include <Vistrel/VistrelExport.h>

#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>

namespace JXV::uibase {

// A line edit that leaves the undo and redo shortcuts to the window's actions.
class JXV_VISTREL_EXPORT UndoRedoLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit UndoRedoLineEdit(const QString& text, QWidget* parent = nullptr)
        : QLineEdit(text, parent)
    {
    }

    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo))
                return true;
        }
        return QLineEdit::event(event);
    }
};

} // namespace JXV::uibase
