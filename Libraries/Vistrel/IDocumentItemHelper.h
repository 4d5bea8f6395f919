// IDocumentItemHelper ("DOCUMENT_ITEM_HELPER"), the host's access to the items of the open worksheet.
#pragma once

#include <Core/IRegisteredObject.h>

#include <QList>
#include <QString>

#include <map>

class QListWidgetItem;
class QObject;

namespace JXV::uibase {

// The host's access to the items of the open worksheet ("DOCUMENT_ITEM_HELPER").
class IDocumentItemHelper : public virtual IRegisteredObject
{
public:
    ~IDocumentItemHelper() override = default;

    // Whether the item can be placed on a page of the worksheet.
    virtual bool hasItem(QObject* item) const = 0;
    // The 0-based index of the page that holds the item.
    virtual int pageIndexOfItem(QObject* item) const = 0;
    // Shows the item (may be null) in the document view.
    virtual void showItemInView(QObject* item, bool select) = 0;
    // Called once when a link list that used this helper goes.
    virtual void onLinkListDestroyed() = 0;
    // Whether the worksheet holds items whose content comes from an unknown source.
    virtual bool containsUnknownSourceItems() const = 0;
    // One new list entry per item of unknown source, carrying the item under Qt::UserRole; the caller
    // owns them. The flag selects the question icon.
    virtual QList<QListWidgetItem*> unknownSourceItems(bool* flag) const = 0;
    // Each item that holds a link, with the link's URL.
    virtual std::map<QObject*, QString> linkedItems() const = 0;
};

} // namespace JXV::uibase
