// The typed application-state parameter: its value, default and typed signal, kept in the application memory.
#pragma once

#include <Core/IAppStateParam.h>
#include <Core/AbstractGenericAppStateParam.h>

#include <utility>

namespace JXV::Hostwork {

namespace detail {

// How a value type is converted from a QVariant and kept in the application memory.
template <class T>
struct AppStateValueTraits;

template <>
struct AppStateValueTraits<bool>
{
    static bool fromVariant(const QVariant& value) { return value.toBool(); }
    static bool read(const IApplicationMemory& memory, const QString& key, bool fallback)
    {
        return memory.readBool(key, fallback);
    }
    static void write(IApplicationMemory& memory, const QString& key, bool value) { memory.writeBool(key, value); }
};

template <>
struct AppStateValueTraits<int>
{
    static int fromVariant(const QVariant& value) { return value.toInt(); }
    static int read(const IApplicationMemory& memory, const QString& key, int fallback)
    {
        return memory.readInt(key, fallback);
    }
    static void write(IApplicationMemory& memory, const QString& key, int value) { memory.writeInt(key, value); }
};

} // namespace detail

// The typed part: value, default and the typed signal. Usable as a plain parameter;
// derived parameters add side effects in executeSetValue.
template <class T>
class AbstractAppStateParam : public virtual IAppStateParam<T>, public AbstractGenericAppStateParam
{
public:
    using Traits = detail::AppStateValueTraits<T>;

    explicit AbstractAppStateParam(T defaultValue = T{}) : m_value(defaultValue), m_defaultValue(std::move(defaultValue)) {}
    AbstractAppStateParam(const AbstractAppStateParam&) = delete;
    AbstractAppStateParam& operator=(const AbstractAppStateParam&) = delete;

    QVariant genericValue() const override { return QVariant::fromValue(m_value); }
    void setGenericValue(const QVariant& value) override { setValue(Traits::fromVariant(value)); }
    void resetToDefault() override { setValue(m_defaultValue); }

    void loadFromStorage() override
    {
        const auto memory = storage();
        if (memory && memory->hasValue(paramKey()))
            executeSetValue(Traits::read(*memory, paramKey(), m_defaultValue));
        else
            setValue(m_defaultValue);
    }

    T value() const override { return m_value; }

    void setValue(const T& value) override
    {
        if (value == m_value)
            return;
        const T oldValue = m_value;
        executeSetValue(value);
        // The hook may have kept the old value.
        if (m_value == oldValue)
            return;
        // A copy, so both signals carry the same value even if a callback sets another.
        const T newValue = m_value;
        if (const auto memory = storage())
            Traits::write(*memory, paramKey(), newValue);
        m_valueChangedSignal(newValue);
        emitGenericValueChangedSignal(QVariant::fromValue(newValue));
    }

    nod::connection connectValueChanged(std::function<void(const T&)> callback) const override
    {
        return m_valueChangedSignal.connect(std::move(callback));
    }

protected:
    virtual void executeSetValue(const T& value) { m_value = value; }

private:
    T m_value;
    T m_defaultValue;
    nod::signal<void(const T&)> m_valueChangedSignal;
};

} // namespace JXV::Hostwork
