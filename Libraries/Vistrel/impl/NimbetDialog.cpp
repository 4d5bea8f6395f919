/*
 * Shows a dialog with a QR code made from a given text. The constructor builds the form and fills
 * in the code; if none can be made, the dialog rejects itself instead of staying open without one.
 */
#include <Vistrel/NimbetDialog.h>

#include <Vistrel/Utils.h>
#include <Vistrel/impl/NimbetDialogForm.h>

#include <Strata/QrCode.h>

#include <Core/BaseException.h>

#include <QPixmap>
#include <QTimer>

namespace JXV::uibase {

NimbetDialog::NimbetDialog(const QString& text, QWidget* parent)
    : QDialog(parent)
    , m_form(std::make_unique<NimbetDialogForm>())
{
    m_form->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Lays the form out now, so the code is scaled to the label's real size.
    m_form->verticalLayout_2->activate();
    updateQrImage(text);
    utils::adjustSizeDelayed(this);
}

NimbetDialog::~NimbetDialog() = default;

void NimbetDialog::updateQrImage(const QString& text)
{
    const auto image = QrCode().generateQrCodeImageFromText(text);
    m_hasQrCode = image.has_value();
    if (!m_hasQrCode) {
        JXV_WARN("No QR code can hold the text (" + std::to_string(text.size()) + " characters).");
        rejectSoon();
        return;
    }
    // Unsmoothed, so the modules stay sharp.
    m_form->QR_Image->setPixmap(
        QPixmap::fromImage(image->scaled(m_form->QR_Image->size(), Qt::KeepAspectRatio, Qt::FastTransformation)));
}

int NimbetDialog::exec()
{
    // The rejection queued by the constructor may already have run before exec() starts, so it is
    // queued again; otherwise the dialog would stay open.
    if (!m_hasQrCode)
        rejectSoon();
    return QDialog::exec();
}

void NimbetDialog::rejectSoon()
{
    // A zero timer fires from the event loop, so the rejection reaches an exec() that is already
    // running.
    QTimer::singleShot(0, this, &QDialog::reject);
}

} // namespace JXV::uibase
