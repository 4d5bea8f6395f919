// The signal and storage part every application-state parameter shares.
#pragma once

#include <Core/IApplicationMemory.h>
#include <Core/IGenericAppStateParam.h>

#include <QString>

#include <memory>

namespace JXV::Hostwork {

// The signal and storage part of every parameter. Header-only like the interfaces.
class AbstractGenericAppStateParam : public virtual IGenericAppStateParam
{
public:
    nod::connection connectGenericValueChanged(std::function<void(const QVariant&)> callback) const override
    {
        return m_genericValueChangedSignal.connect(std::move(callback));
    }

    // Sets the value from the application memory, without signals or write-back.
    virtual void loadFromStorage() = 0;

    void emitGenericValueChangedSignal(const QVariant& value) { m_genericValueChangedSignal(value); }

    void setStorageInfo(const std::shared_ptr<IApplicationMemory>& storage, const QString& key)
    {
        m_storage = storage;
        m_storageKey = key;
    }
    // Empty when no storage was set or the memory is gone.
    std::shared_ptr<IApplicationMemory> storage() const { return m_storage.lock(); }
    const QString& paramKey() const { return m_storageKey; }

private:
    nod::signal<void(const QVariant&)> m_genericValueChangedSignal;
    std::weak_ptr<IApplicationMemory> m_storage;
    QString m_storageKey;
};

} // namespace JXV::Hostwork
