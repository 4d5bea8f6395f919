/*
 * Builds the widgets and layouts of the find-and-replace dialog and keeps plain pointers to them
 * for the dialog's code. The pointers are null until setupUi() has run, so it has to come first.
 * Widgets are created as children of the dialog, and the inner layouts and the spacer pass to the
 * layout around them, so Qt deletes them and the struct owns nothing. Texts in angle brackets are
 * placeholders that the dialog replaces or clears.
 */
#pragma once

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

namespace JXV::uibase {

// The find-and-replace dialog's form "FindReplaceDialogForm".
struct FindReplaceDialogForm
{
    QVBoxLayout* verticalLayout = nullptr;
    QLabel* labelHint = nullptr;
    QFormLayout* formLayout = nullptr;
    QLabel* labelSearch = nullptr;
    QLineEdit* lineEditSearch = nullptr;
    QLabel* labelReplace = nullptr;
    QLineEdit* lineEditReplace = nullptr;
    QCheckBox* ckbxWholeWords = nullptr;
    QLabel* labelCounter = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QPushButton* btnReplace = nullptr;
    QPushButton* btnReplaceAll = nullptr;
    QPushButton* btnFindNext = nullptr;
    QPushButton* btnClose = nullptr;

    // The context string is part of the lookup: a translation filed under another context is not
    // found, and the source text comes back instead.
    static QString translate(const char* text) { return QCoreApplication::translate("FindReplaceDialogForm", text); }

    // Hands the same pointer back with its own type, so that creating, naming and storing fit in
    // one statement; it serves layouts as well as widgets. The name has to be Latin-1.
    template <class W>
    static W* named(W* widget, const char* name)
    {
        widget->setObjectName(QLatin1String(name));
        return widget;
    }

    void setupUi(QDialog* dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("FindReplaceDialogForm"));
        dialog->setWindowModality(Qt::NonModal);
        dialog->resize(480, 191);
        dialog->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        // Sets a floor for the width only: a minimum height of 0 counts as unset, so the default
        // size constraint below takes it from the layout.
        dialog->setMinimumSize(480, 0);
        dialog->setWindowTitle(translate("Find and Replace"));

        verticalLayout = named(new QVBoxLayout(dialog), "verticalLayout");
        verticalLayout->setSpacing(10);
        verticalLayout->setContentsMargins(11, 11, 11, 11);
        verticalLayout->setSizeConstraint(QLayout::SetDefaultConstraint);

        labelHint = named(new QLabel(dialog), "labelHint");
        // Maximum vertically: the label does not grow past its size hint when the dialog is made
        // taller.
        labelHint->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        labelHint->setWordWrap(true);
        labelHint->setText(translate("<Hint>"));
        verticalLayout->addWidget(labelHint);

        formLayout = named(new QFormLayout, "formLayout");
        formLayout->setSpacing(6);
        // Lets the line edits take the extra width; the default policy depends on the style, and
        // some styles keep fields at their size hint.
        formLayout->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
        formLayout->setFormAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        labelSearch = named(new QLabel(dialog), "labelSearch");
        labelSearch->setFrameShape(QFrame::NoFrame);
        labelSearch->setText(translate("<Search>"));
        lineEditSearch = named(new QLineEdit(dialog), "lineEditSearch");
        formLayout->addRow(labelSearch, lineEditSearch);
        labelReplace = named(new QLabel(dialog), "labelReplace");
        labelReplace->setText(translate("<Replace>"));
        lineEditReplace = named(new QLineEdit(dialog), "lineEditReplace");
        formLayout->addRow(labelReplace, lineEditReplace);
        verticalLayout->addLayout(formLayout);

        ckbxWholeWords = named(new QCheckBox(dialog), "ckbxWholeWords");
        ckbxWholeWords->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        ckbxWholeWords->setText(translate("Whole words only"));
        verticalLayout->addWidget(ckbxWholeWords);

        labelCounter = named(new QLabel(dialog), "labelCounter");
        labelCounter->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        labelCounter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        labelCounter->setText(translate("<Counter>"));
        verticalLayout->addWidget(labelCounter);

        horizontalLayout = named(new QHBoxLayout, "horizontalLayout");
        horizontalLayout->setSpacing(6);
        // The expanding spacer takes the free width and so pushes the buttons to the right edge.
        horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
        // The order of creation is also the Tab order, here the same as the order in the row.
        btnReplace = named(new QPushButton(translate("Replace"), dialog), "btnReplace");
        btnReplaceAll = named(new QPushButton(translate("Replace all"), dialog), "btnReplaceAll");
        btnFindNext = named(new QPushButton(translate("Find next"), dialog), "btnFindNext");
        btnClose = named(new QPushButton(translate("Close"), dialog), "btnClose");
        for (QPushButton* button : {btnReplace, btnReplaceAll, btnFindNext, btnClose})
            horizontalLayout->addWidget(button);
        verticalLayout->addLayout(horizontalLayout);
    }
};

} // namespace JXV::uibase
