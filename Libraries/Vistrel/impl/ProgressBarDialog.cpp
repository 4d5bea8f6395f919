/*
 * Runs a frameless progress dialog that closes itself and reports why through its result code: 1
 * when progress reaches 100, 0 on cancel, -1 on negative progress or when the time limit passes,
 * and -2 when sent to the background. updateProgress() may be called before exec(), which then
 * returns the known result without showing the dialog.
 */
#include <Vistrel/ProgressBarDialog.h>

#include <Vistrel/Utils.h>
#include <Vistrel/impl/ProgressBarDialogForm.h>

#include <Core/ITimerFactory.h>

#include <QPointer>
#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>

namespace JXV::uibase {

ProgressBarDialog::ProgressBarDialog(QString description, unsigned long closeAfterMs, QWidget* parent,
                                     int backgroundButtonDelayMs, std::shared_ptr<ITimerFactory> timers)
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
    if (closeAfterMs != 0) {
        // Timers take an int, so a limit of 3,000,000,000 is cut to INT_MAX, 2,147,483,647.
        const int limit = static_cast<int>(std::min<unsigned long>(closeAfterMs, INT_MAX));
        if (timers) {
            // The factory may keep its timers beyond the dialog.
            const QPointer<ProgressBarDialog> self(this);
            m_timeLimit = timers->createTimer(
                [self] {
                    if (self)
                        self->done(-1);
                },
                limit, true);
        } else {
            QTimer::singleShot(limit, this, [this] { done(-1); });
        }
    }
}

ProgressBarDialog::~ProgressBarDialog()
{
    if (m_timeLimit)
        m_timeLimit->stop();
}

// The bar rounds but the end test does not: 99.6 shows as 100 while the dialog stays open. Values
// outside 0 to 100 leave the bar alone and close the dialog.
void ProgressBarDialog::updateProgress(double percent)
{
    m_progress = percent;
    if (percent >= 0 && percent <= 100)
        m_form->progressBar->setValue(static_cast<int>(std::round(percent)));
    exitIfFinished();
}

int ProgressBarDialog::exec()
{
    // A done() that came before exec() would not stop the dialog from opening, hence this check.
    if (const auto known = result())
        return *known;
    return QDialog::exec();
}

// Escape arrives here and so counts as a cancel.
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
