// AdvancedToolTipManager, the advanced tooltips of the host's controls.
#pragma once

#include <Vistrel/AdvancedToolTips/IAdvancedToolTipManager.h>
#include <Vistrel/AdvancedToolTips/impl/AdvancedToolTipConfig.h>
#include <Vistrel/AdvancedToolTips/impl/AdvancedToolTipData.h>
#include <Vistrel/VistrelExport.h>

#include <Core/IRegisteredObject.h>
#include <Core/Signals/Signal.h>

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace JXV {

class IAdvancedToolTipWidget;
class IAdvancedToolTipWidgetController;
class IFeatureRegistry;
class ILocalization;
class ITimerFactory;
namespace FileSystem {
class IPath;
class IPathFactory;
} // namespace FileSystem

// The advanced tooltips of the host's controls: one controller per registered control, the
// committed and the pending records, edit mode with its working folder, and the numbered archives
// every commit writes.
class JXV_VISTREL_EXPORT AdvancedToolTipManager : public virtual IAdvancedToolTipManager, public AbstractRegisteredObject
{
public:
    using TextCallback = std::function<void(const QString&)>;

    // The services for timers, paths and localization are kept only in weak members, so the caller
    // must keep them alive for as long as the manager is to use them.
    AdvancedToolTipManager(std::shared_ptr<IFeatureRegistry> features, std::shared_ptr<ITimerFactory> timerFactory,
                           std::shared_ptr<FileSystem::IPathFactory> pathFactory,
                           std::shared_ptr<ILocalization> localization,
                           std::shared_ptr<FileSystem::IPath> preInstalledArchive,
                           std::shared_ptr<FileSystem::IPath> userToolTipFolder, TextCallback videoCallback,
                           TextCallback webLinkCallback, std::shared_ptr<IAdvancedToolTipDataSource> dataSource);
    ~AdvancedToolTipManager() override;

    void setEditMode(bool editMode) override;
    bool isEditMode() const override;
    bool toolTipDataIsModified() const override;
    // Dropping the returned connection does not disconnect the slot. A caller whose slot refers to
    // itself should keep the result in a nod::scoped_connection, as ControllerEntry does.
    nod::connection connectToolTipDataStateChanged(std::function<void(bool)> slot) const override;
    void commitToolTipDataChanges() override;
    void revertToolTipDataChanges() override;
    QString currentNonEditDataSourcePathString() override;
    void setDataSource(std::shared_ptr<IAdvancedToolTipDataSource> source) override;
    nod::connection connectUpdateToolTipWidgetsRequested(std::function<void()> slot) const override;
    nod::connection connectUpdateWindowTitleRequested(std::function<void()> slot) const override;

    // The widgets are passed as plain pointers and stay the caller's. Controllers are kept in a
    // map by id, so ids must be unique: two widgets with one id cannot have an entry each.
    void addWidgets(const std::vector<IAdvancedToolTipWidget*>& widgets);
    void removeWidgets(const std::vector<IAdvancedToolTipWidget*>& widgets);
    void initControllers();
    void setToolTipConfig(std::shared_ptr<FileSystem::IPath> file);
    void setToolTipConfig(const AdvancedToolTipConfig& config);
    void setToolTipData(const AdvancedToolTipTable& table);
    std::shared_ptr<FileSystem::IPathFactory> pathFactory() const;

    // Returns a copy, or an empty optional for no record. Editing the copy changes nothing in the
    // manager; a change has to be handed back through setToolTipDataForWidget.
    std::optional<AdvancedToolTipData> toolTipDataForWidget(const QString& id);
    void setToolTipDataForWidget(const QString& id, const AdvancedToolTipData& record);
    void resetToolTipDataForWidget(const QString& id);
    void resetLocalToolTipDataForWidget(const QString& id);
    void updateWidget(const QString& id);
    void updateToolTipDataState();
    void onDataChangeRequest(const QString& id, const QString& text);
    bool messageOnInvalidFileName(QString name) const;

    std::shared_ptr<FileSystem::IPath> detectNonEditFileBasedDataSource() const;
    void switchTooltipSourceBetweenRegularAndTemp(bool editMode);
    void createAdvancedToolTipArchive();
    std::vector<QString> allTempDirPreviewFileStrings();
    void recursiveDeleteDirectory(std::shared_ptr<FileSystem::IPath> path);

    // This and the two table getters return references into the manager, so later changes show
    // through them and they must not be used after the manager is gone. Copy a table to compare it
    // before and after a step.
    const std::optional<AdvancedToolTipConfig>& config() const { return m_config; }
    const AdvancedToolTipTable& committedTable() const { return m_committed; }
    const AdvancedToolTipTable& pendingTable() const { return m_pending; }
    std::shared_ptr<IAdvancedToolTipDataSource> dataSource() const { return m_dataSource; }
    // The caller shares ownership, so a controller can outlive its map entry. The entry's
    // connections do not.
    std::shared_ptr<IAdvancedToolTipWidgetController> controller(const QString& id) const;

private:
    // Ties a controller to its signal connections: erasing the entry disconnects all three slots.
    // Members are destroyed in reverse order, so the connections end before the controller is
    // released. The scoped connections also make an entry movable but not copyable.
    struct ControllerEntry
    {
        std::shared_ptr<IAdvancedToolTipWidgetController> controller;
        nod::scoped_connection urlDropped;
        nod::scoped_connection removeRequested;
        nod::scoped_connection resetLocalRequested;
    };

    // A data source on the file; an unreadable file gives one without a file, with a warning.
    std::shared_ptr<IAdvancedToolTipDataSource> readableSource(std::shared_ptr<FileSystem::IPath> file) const;
    std::shared_ptr<FileSystem::IPath> userData() const;
    // Takes the record by value, so filling it in cannot alter the committed or pending table it
    // was copied from.
    std::optional<AdvancedToolTipData> resolvedForNonEdit(AdvancedToolTipData record,
                                                          const std::shared_ptr<FileSystem::IPath>& folder) const;
    QString translate(const char* source) const;
    void runGuarded(const char* what, const std::function<void()>& action);

    // The weak members do not keep their services alive. Lock them at each use and check the
    // result, which is null once the owner has let go.
    std::weak_ptr<ITimerFactory> m_timerFactory;
    std::shared_ptr<IAdvancedToolTipDataSource> m_dataSource;
    std::weak_ptr<FileSystem::IPathFactory> m_pathFactory;
    std::weak_ptr<ILocalization> m_localization;
    std::shared_ptr<FileSystem::IPath> m_preInstalledArchive;
    std::shared_ptr<FileSystem::IPath> m_userToolTipFolder;
    // Calling an empty std::function throws std::bad_function_call, so both callbacks need a
    // target or a test before the call.
    TextCallback m_videoCallback;
    TextCallback m_webLinkCallback;
    bool m_editMode = false;
    // Empty means that there is no configuration, so users of config() must test it before reading
    // it.
    std::optional<AdvancedToolTipConfig> m_config;
    AdvancedToolTipTable m_committed;
    // Has the same type as the committed table, so the compiler will not notice if the two are
    // mixed up.
    AdvancedToolTipTable m_pending;
    bool m_modified = false;
    Signals::Signal<bool> m_dataStateChanged;
    // Declared after the tables, the callbacks and the data source, and so destroyed before them:
    // no controller connection is left when those go.
    std::map<QString, ControllerEntry> m_controllers;
    Signals::Signal<> m_updateWidgetsRequested;
    Signals::Signal<> m_updateWindowTitleRequested;
};

} // namespace JXV
