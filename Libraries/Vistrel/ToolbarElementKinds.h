// The toolbar elements: a check box, a combo box of values and a line edit, each after its title.
#pragma once

#include <Vistrel/VistrelExport.h>
#include <Vistrel/impl/ToolbarElement.h>

#include <Core/Signals/Signal.h>

#include <QString>
#include <QTimer>
#include <QVariant>

#include <memory>

class QCheckBox;
class QComboBox;

namespace JXV::uibase {

class UndoRedoLineEdit;

// A check box after the title; a click reports the new state, setChecked does not.
class JXV_VISTREL_EXPORT CheckBoxToolbarElement : public ToolbarElement
{
    Q_OBJECT

public:
    CheckBoxToolbarElement(const QString& title, bool checked);

    bool isChecked() const;
    void setChecked(bool checked);

    const std::shared_ptr<Signals::Signal<bool>>& checkedSignal() const { return m_checkedSignal; }
    QCheckBox* checkBox() const { return m_checkBox; }

private:
    std::shared_ptr<Signals::Signal<bool>> m_checkedSignal;
    QCheckBox* m_checkBox = nullptr;
};

// A combo box whose entries carry their values under Qt::UserRole; the owner fills it.
class JXV_VISTREL_EXPORT VariantComboBoxToolbarElement : public ToolbarElement
{
    Q_OBJECT

public:
    explicit VariantComboBoxToolbarElement(const QString& title);

    QVariant variantValue() const;
    // A value no entry carries leaves no entry selected.
    void setVariantValue(const QVariant& value);

    QComboBox* comboBox() const { return m_comboBox; }

private:
    QComboBox* m_comboBox = nullptr;
};

// A line edit that reports typed text after a pause, and programmatic changes at once.
class JXV_VISTREL_EXPORT LineEditToolbarElement : public ToolbarElement
{
    Q_OBJECT

public:
    static constexpr int PAUSE_MS = 300;

    LineEditToolbarElement(const QString& title, QString text);

    QString text() const;
    void setText(QString text);

    const std::shared_ptr<Signals::Signal<QString>>& textSignal() const { return m_textSignal; }
    UndoRedoLineEdit* lineEdit() const { return m_lineEdit; }

private:
    std::shared_ptr<Signals::Signal<QString>> m_textSignal;
    UndoRedoLineEdit* m_lineEdit = nullptr;
    QTimer m_pauseTimer;
};

} // namespace JXV::uibase
