// NimbetDialog, which shows how to connect the tablet app to the mail-box, with the QR code it scans.
#pragma once

#include <Vistrel/VistrelExport.h>

#include <QDialog>
#include <QString>

#include <memory>

namespace JXV::uibase {

struct NimbetDialogForm;

// Tells the teacher how to connect the tablet app to the mail-box and shows the QR code it scans.
class JXV_VISTREL_EXPORT NimbetDialog : public QDialog
{
    Q_OBJECT

public:
    NimbetDialog(const QString& text, QWidget* parent);
    ~NimbetDialog() override;

    // Draws the code for text. A text no QR code can hold logs a warning and rejects the dialog on
    // the next turn of the event loop.
    void updateQrImage(const QString& text);
    // Whether the last text could be drawn.
    bool hasQrCode() const { return m_hasQrCode; }

    // Without a code the dialog rejects on the next turn instead of waiting for the teacher.
    int exec() override;

private:
    void rejectSoon();

    std::unique_ptr<NimbetDialogForm> m_form;
    bool m_hasQrCode = false;
};

} // namespace JXV::uibase
