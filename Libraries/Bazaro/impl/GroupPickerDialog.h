/*
 * Declares the category dialog and the plain struct that holds its widgets. The struct builds the
 * widgets, while the dialog adds the data, the signal handling and the rules for what may be
 * chosen.
 */
#pragma once

#include <Bazaro/BazaroExport.h>

#include <nod/nod.hpp>

#include <QDialog>

#include <memory>
#include <vector>

class QLabel;
class QListWidget;
class QMovie;
class QPushButton;

namespace JXV::content {
class IZadozudevContent;
}

namespace JXV::marketplace {
class IMarketplaceAL;
}

namespace JXV::marketplace::ui {

class GroupTreeWidget;

// The form "GroupPickerDialogForm".
struct GroupPickerDialogForm
{
    QWidget* topBar = nullptr;
    QLabel* titleBarIcon = nullptr;
    QLabel* labelDialogTitle = nullptr;
    QLabel* labelSurveySubTitle = nullptr;
    QWidget* contentArea = nullptr;
    QLabel* label_4 = nullptr;
    QLabel* label_5 = nullptr;
    GroupTreeWidget* treeGroups = nullptr;
    QLabel* label = nullptr;
    QListWidget* listZadozudevNames = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;

    // Has to run before any of the pointers above is used; until then they are null.
    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};

// Chooses the marketplace category of an upload; beside the tree, the titles already published in
// the chosen category. Only a category that is not locked can be chosen.
class JXV_BAZARO_EXPORT GroupPickerDialog : public QDialog
{
public:
    using Documents = std::vector<std::shared_ptr<const content::IZadozudevContent>>;

    // A null client is accepted and gives an empty tree; a groupId of 0 preselects nothing.
    GroupPickerDialog(std::shared_ptr<IMarketplaceAL> serverClient, unsigned long groupId, QWidget* parent);
    ~GroupPickerDialog() override;

    unsigned long selectedGroup() const;
    bool isLeafGroupSelected() const;
    bool isMiscGroupSelected() const;
    QString fullGroupSelectionPath() const;

    void onGroupChanged(unsigned long id);
    void onDocumentsChanged(const Documents& documents);
    void setBusyIndicatorVisible(bool visible);
    void updateUiStatus();

    const GroupPickerDialogForm& form() const { return *m_form; }
    QLabel* busyIndicator() const { return m_busyIndicator; }

private:
    // Held weakly: the dialog does not keep the client alive, so each later use has to lock it and
    // handle failure.
    std::weak_ptr<IMarketplaceAL> m_serverClient;
    // Scoped connections end with the dialog, so no callback can reach it afterwards.
    nod::scoped_connection m_userSelection;
    nod::scoped_connection m_documentsChanged;
    nod::scoped_connection m_busyChanged;
    // Owns the struct only; the widgets it points to belong to their Qt parents.
    std::unique_ptr<GroupPickerDialogForm> m_form;
    QLabel* m_busyIndicator = nullptr;
    QMovie* m_busyMovie = nullptr;
};

} // namespace JXV::marketplace::ui
