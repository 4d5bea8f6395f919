#pragma once

#include <Vistrel/VistrelExport.h>

#include <QLabel>

namespace JXV {
struct UpdateNotificationData;
}

namespace JXV::uibase {

// The rose strip at the top of the start screen that offers a new version; hidden until a
// notification with content arrives, and shown from then on.
class JXV_VISTREL_EXPORT UpdateInfoWidget : public QLabel
{
    Q_OBJECT

public:
    explicit UpdateInfoWidget(QWidget* parent = nullptr);

    void initialize(const UpdateNotificationData& notification);
    void setUpdateText(const UpdateNotificationData& notification);
    int fixedHeight() const;

    // The address the link opens: the download address when it is http or https, else the maker's
    // download page.
    static QString linkTarget(const UpdateNotificationData& notification);
};

} // namespace JXV::uibase
