#include <Vistrel/impl/ProgressBarDialog.h>

#include <Vistrel/Utils.h>
#include <Vistrel/impl/ProgressBarDialogForm.h>

#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>

namespace JXV::uibase {

ProgressBarDialog::ProgressBarDialog(QString description, unsigned long closeAfterMs, QWidget* parent,
                                     int backgroundButtonDelayMs)
    : QDialog(parent)
    , m_form(std::make_unique<ProgressBarDialogForm>())
{
    m_form->setupUi(this);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    m_form->labelDesc->setText(description);
    m_form->progressBar->setValue(0);
    connect(m_form->btnCancel, &QPushButton::clicked, this, &ProgressBarDialog::cancelButtonClicked);
    m_form->btnBackground->hide();
    if (backgroundButtonDelayMs > 0) {
        connect(m_form->btnBackground, &QPushButton::clicked, this, &ProgressBarDialog::toBackgroundButtonClicked);
        QTimer::singleShot(backgroundButtonDelayMs, this, [this] { m_form->btnBackground->show(); });
    }
    utils::adjustSizeDelayed(this);
    if (closeAfterMs != 0)
        QTimer::singleShot(static_cast<int>(std::min<unsigned long>(closeAfterMs, INT_MAX)), this,
                           [this] { done(-1); });
}

ProgressBarDialog::~ProgressBarDialog() = default;

void ProgressBarDialog::updateProgress(double percent)
{
    m_progress = percent;
    if (percent >= 0 && percent <= 100)
        m_form->progressBar->setValue(static_cast<int>(std::round(percent)));
    exitIfFinished();
}

int ProgressBarDialog::exec()
{
    if (const auto known = result())
        return *known;
    return QDialog::exec();
}

void ProgressBarDialog::reject()
{
    cancelButtonClicked();
}

void ProgressBarDialog::cancelButtonClicked()
{
    done(0);
}

void ProgressBarDialog::toBackgroundButtonClicked()
{
    done(-2);
}

void ProgressBarDialog::exitIfFinished()
{
    if (const auto known = result())
        done(*known);
}

std::optional<int> ProgressBarDialog::result() const
{
    if (m_progress < 0)
        return -1;
    if (m_progress >= 100)
        return 1;
    return std::nullopt;
}

} // namespace JXV::uibase
