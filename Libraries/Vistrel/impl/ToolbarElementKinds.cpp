/*
 * Adds one input control behind the title of a toolbar element and exposes its value. The check
 * box and the line edit also report changes through shared signals: a click is passed on at once,
 * typed text after a pause. The combo box is read and set through the user data of its entries.
 */
#include <Vistrel/ToolbarElementKinds.h>

#include <Vistrel/UndoRedoLineEdit.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLayout>

namespace JXV::uibase {

CheckBoxToolbarElement::CheckBoxToolbarElement(const QString& title, bool checked)
    : ToolbarElement(title, false, QBoxLayout::LeftToRight)
    , m_checkedSignal(std::make_shared<Signals::Signal<bool>>())
{
    m_checkBox = new QCheckBox;
    m_checkBox->setCursor(Qt::ArrowCursor);
    m_checkBox->setChecked(checked);
    layout()->addWidget(m_checkBox);
    // clicked follows user action and not setChecked(), so setting the state from code does not
    // emit m_checkedSignal.
    connect(m_checkBox, &QCheckBox::clicked, this, [this](bool state) { m_checkedSignal->emit(state); });
}

bool CheckBoxToolbarElement::isChecked() const
{
    return m_checkBox->isChecked();
}

void CheckBoxToolbarElement::setChecked(bool checked)
{
    m_checkBox->setChecked(checked);
}

VariantComboBoxToolbarElement::VariantComboBoxToolbarElement(const QString& title)
    : ToolbarElement(title, false, QBoxLayout::LeftToRight)
{
    m_comboBox = new QComboBox;
    m_comboBox->setCursor(Qt::ArrowCursor);
    m_comboBox->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::Preferred);
    layout()->addWidget(m_comboBox);
}

QVariant VariantComboBoxToolbarElement::variantValue() const
{
    return m_comboBox->currentData(Qt::UserRole);
}

void VariantComboBoxToolbarElement::setVariantValue(const QVariant& value)
{
    // findData returns -1 for an unknown value; that clears the selection, and variantValue() then
    // returns an invalid QVariant.
    m_comboBox->setCurrentIndex(m_comboBox->findData(value, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

LineEditToolbarElement::LineEditToolbarElement(const QString& title, QString text)
    : ToolbarElement(title, false, QBoxLayout::LeftToRight)
    , m_textSignal(std::make_shared<Signals::Signal<QString>>())
{
    m_lineEdit = new UndoRedoLineEdit(text);
    layout()->addWidget(m_lineEdit);

    m_pauseTimer.setSingleShot(true);
    m_pauseTimer.setInterval(PAUSE_MS);
    // Each edit restarts the single-shot timer, so a burst of typing leads to one emission,
    // PAUSE_MS after the last edit.
    connect(m_lineEdit, &QLineEdit::textEdited, this, [this] { m_pauseTimer.start(); });
    connect(&m_pauseTimer, &QTimer::timeout, this, [this] { m_textSignal->emit(m_lineEdit->text()); });
}

QString LineEditToolbarElement::text() const
{
    return m_lineEdit->text();
}

void LineEditToolbarElement::setText(QString text)
{
    // Equal text ends here without a signal, so a listener that writes the received text back does
    // not cause a loop.
    if (text == m_lineEdit->text())
        return;
    m_lineEdit->setText(text);
    m_textSignal->emit(text);
}

} // namespace JXV::uibase
