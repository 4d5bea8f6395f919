// FileBasedAdvancedToolTipDataSource, the tooltip table kept in one data file.
#pragma once

#include <Vistrel/AdvancedToolTips/impl/IAdvancedToolTipDataSource.h>
#include <Vistrel/VistrelExport.h>

#include <Core/IRegisteredObject.h>
#include <Core/Signals/Signal.h>

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <memory>

namespace JXV {

namespace FileSystem {
class IPath;
}

// The tooltip table kept in one data file: plain JSON, or read-only enciphered when the suffix is
// exactly "ejson". Reads once, at construction.
class JXV_VISTREL_EXPORT FileBasedAdvancedToolTipDataSource : public virtual IAdvancedToolTipDataSource, public AbstractRegisteredObject
{
public:
    // The obfuscation key of enciphered data files (not a secret: every installation shares it).
    static const QString s_ENCRYPTION_KEY;

    explicit FileBasedAdvancedToolTipDataSource(std::shared_ptr<FileSystem::IPath> sourceFile);
    ~FileBasedAdvancedToolTipDataSource() override;

    SourceState state() const override;
    nod::connection connectStateChanged(std::function<void(SourceState)> slot) const override;
    const AdvancedToolTipTable& data() const override;
    void adaptData(const AdvancedToolTipTable& changes) override;

    void setState(SourceState state);
    void restoreData();
    void storeData();
    std::shared_ptr<FileSystem::IPath> sourceFile() const;

    // The data file's plain form: present fields only, all-absent records left out, keys ascending,
    // Qt's indented text.
    static QByteArray toJsonText(const AdvancedToolTipTable& table);
    // Every root member as a record; a value that is no object gives an all-absent record.
    static AdvancedToolTipTable tableFromRoot(const QJsonObject& root);
    // The whole block scrambled or restored with the data files' kind and key.
    static QByteArray encipher(const QByteArray& plain);
    static QByteArray decipher(const QByteArray& enciphered);
    // The root object of an enciphered data file; name is used in messages. Throws FileLoadException.
    static QJsonObject rootOfEncipheredFile(const std::shared_ptr<FileSystem::IPath>& file, const QString& name);

private:
    std::shared_ptr<FileSystem::IPath> m_sourceFile;
    AdvancedToolTipTable m_table;
    SourceState m_state = Online;
    Signals::Signal<SourceState> m_stateChanged;
};

} // namespace JXV
