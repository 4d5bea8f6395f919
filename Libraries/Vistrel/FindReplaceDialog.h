// FindReplaceDialog, the non-modal find-and-replace dialog over the host's controller.
#pragma once

#include <Vistrel/VistrelExport.h>

#include <QDialog>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

namespace JXV::Hostwork {
class ITextFindAndReplaceController;
}

namespace JXV::uibase {

struct FindReplaceDialogForm;

// The non-modal find-and-replace dialog over the host's controller: it searches once after a pause in
// typing, enables its buttons by the result count and reports through the two message functions.
class JXV_VISTREL_EXPORT FindReplaceDialog : public QDialog
{
    Q_OBJECT

public:
    using MessageFunction = std::function<void(QWidget*, const QString&, const QString&)>;

    // Read at each start of the search timer, so tests may lower it.
    static int SEARCH_UPDATE_DELAY_MS;

    FindReplaceDialog(std::shared_ptr<Hostwork::ITextFindAndReplaceController> controller,
                      MessageFunction endOfZadozudevMessage, MessageFunction replaceAllMessage, QWidget* parent);
    ~FindReplaceDialog() override;

    void updateState();
    void doSearch();
    void triggerSearchTimer();
    void showNext();
    void showEndReachedDialog();
    void replaceCurrentResult();
    void replaceAllResults();

    const FindReplaceDialogForm& form() const { return *m_form; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    FindReplaceDialogForm* m_form = nullptr;
    std::shared_ptr<Hostwork::ITextFindAndReplaceController> m_controller;
    QTimer m_searchTimer;
    MessageFunction m_endOfZadozudevMessage;
    MessageFunction m_replaceAllMessage;
};

} // namespace JXV::uibase
