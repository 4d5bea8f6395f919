// The host's start screen: the worksheets in a folder as its recent list and the update notice.
#pragma once

#include <Content/IContentSearchResult.h>

#include <Strata/UpdateNotificationData.h>

#include <QString>
#include <QStringList>

#include <memory>

namespace JXV::Host {

// The worksheets in a folder as the start screen's recent list: the document files (".jxvdoc", and
// ".json" files in the host's document layout, not the other JSON files beside them), newest first,
// each with the stored preview beside it ("<name>.png") when there is one.
// The list is read once; it does not follow the folder.
std::shared_ptr<content::IContentSearchResult> recentWorksheetsIn(const QString& folder);

// The update notice the stand-in shows: the built-in answer of the update service, read as the real
// one is (":/Host/UpdateNotification.xml").
UpdateNotificationData updateNotificationFixture();

} // namespace JXV::Host
