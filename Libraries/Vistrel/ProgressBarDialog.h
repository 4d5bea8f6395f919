// ProgressBarDialog, a modal progress dialog.
#pragma once

#include <Vistrel/VistrelExport.h>

#include <QDialog>
#include <QString>

#include <memory>
#include <optional>

namespace JXV {
class ITimer;
class ITimerFactory;
} // namespace JXV

namespace JXV::uibase {

struct ProgressBarDialogForm;

// A modal progress dialog. Its dialog result: 1 finished (progress reached 100), 0 cancelled (Cancel
// or Escape), -1 failed (negative progress or the time limit ran out), -2 sent to the background.
class JXV_VISTREL_EXPORT ProgressBarDialog : public QDialog
{
    Q_OBJECT

public:
    // closeAfterMs 0: no time limit. The "To background" button shows after backgroundButtonDelayMs,
    // never for 0 or less. The time limit runs on a timer of timers when given, else on a Qt timer.
    ProgressBarDialog(QString description, unsigned long closeAfterMs = 0, QWidget* parent = nullptr,
                      int backgroundButtonDelayMs = 0, std::shared_ptr<ITimerFactory> timers = nullptr);
    ~ProgressBarDialog() override;

    void updateProgress(double percent);
    int exec() override;
    void reject() override;

    virtual void exitIfFinished();
    virtual std::optional<int> result() const;

    ProgressBarDialogForm& form() const { return *m_form; }

public Q_SLOTS:
    virtual void cancelButtonClicked();
    virtual void toBackgroundButtonClicked();

private:
    double m_progress = 0;
    std::unique_ptr<ProgressBarDialogForm> m_form;
    std::shared_ptr<ITimer> m_timeLimit;
};

} // namespace JXV::uibase
