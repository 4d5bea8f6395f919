#pragma once

#include <Core/BaseException.h>
#include <Core/FileSystem/IAsyncRequest.h>
#include <Core/Logger.h>

#include <nod/nod.hpp>

#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace JXV::content {

enum class DataState
{
    NotLoaded = 0,
    Loading = 1,
    Loaded = 2,
};

// The type-independent half of a lazily loaded value.
class IVariableDataBase
{
public:
    virtual ~IVariableDataBase() = default;

    // Called with the value's size in KiB at the end of every getValue.
    virtual nod::connection connectValueAccessed(const std::function<void(long long)>& slot) = 0;
    // Drops the value; the next getValue loads it again.
    virtual void unload() = 0;
    virtual DataState state() const = 0;
    virtual nod::connection connectStateChanged(const std::function<void(DataState)>& slot) = 0;
};

template <class T>
class IVariableData : public virtual IVariableDataBase
{
public:
    ~IVariableData() override = default;

    // The value, loaded first when it is not loaded; valid until the next change of the holder.
    virtual const T& getValue() = 0;
    virtual nod::connection connectValueChanged(const std::function<void(const T&)>& slot) = 0;
};

// A request that delivers one value of T when it finishes.
template <class T>
class IAsyncValueRequest : public virtual FileSystem::IAsyncRequest
{
public:
    ~IAsyncValueRequest() override = default;

    virtual nod::connection connectValueDelivered(const std::function<void(const T&)>& slot) = 0;
};

// A value that is produced on its first request, through a synchronous method or an asynchronous
// request, and kept until it is unloaded. No lock of its own: one thread at a time uses a holder;
// each signal guards only its slot list and calls its slots without holding it.
template <class T>
class VariableData : public virtual IVariableData<T>
{
public:
    using ValueCallback = std::function<void(const T&)>;
    using SynchronousMethod = std::function<void(ValueCallback)>;
    using RequestFactory = std::function<std::shared_ptr<IAsyncValueRequest<T>>()>;
    using RequestStarter = std::function<void(std::shared_ptr<FileSystem::IAsyncRequest>)>;

    explicit VariableData(const T& initial = T()) : m_value(initial) {}
    VariableData(const VariableData&) = delete;
    VariableData& operator=(const VariableData&) = delete;
    // The running request is released, not cancelled.
    ~VariableData() override { m_requestConnection.disconnect(); }

    void setSynchronousMethod(SynchronousMethod method) { m_synchronousMethod = std::move(method); }
    void setAsynchronousMethods(RequestFactory factory, RequestStarter starter)
    {
        m_requestFactory = std::move(factory);
        m_requestStarter = std::move(starter);
    }

    nod::connection connectValueAccessed(const std::function<void(long long)>& slot) override
    {
        return m_valueAccessed.connect(slot);
    }
    nod::connection connectStateChanged(const std::function<void(DataState)>& slot) override
    {
        return m_stateChanged.connect(slot);
    }
    nod::connection connectValueChanged(const std::function<void(const T&)>& slot) override
    {
        return m_valueChanged.connect(slot);
    }

    DataState state() const override { return m_dataState; }
    std::int64_t sizeInKiB() const { return m_sizeInKiB; }

    const T& getValue() override
    {
        if (m_dataState == DataState::NotLoaded)
            load();
        m_valueAccessed(static_cast<long long>(m_sizeInKiB));
        return m_value;
    }

    virtual void setValue(const T& value)
    {
        if (!(value == m_value)) {
            m_value = value;
            if constexpr (std::is_same_v<T, QImage>)
                m_sizeInKiB = static_cast<std::int64_t>(m_value.sizeInBytes()) / 1024;
            if (m_fetchDepth == 0)
                m_valueChanged(m_value);
        }
        changeState(DataState::Loaded);
    }

    void unload() override
    {
        m_value = T();
        changeState(DataState::NotLoaded);
    }

private:
    // Restores the depth however the load step ends.
    struct DepthGuard
    {
        explicit DepthGuard(int& depth) : depth(depth) { ++depth; }
        ~DepthGuard() { --depth; }
        int& depth;
    };

    void load()
    {
        changeState(DataState::Loading);
        DepthGuard guard(m_fetchDepth);
        if (m_synchronousMethod) {
            try {
                m_synchronousMethod([this](const T& value) { setValue(value); });
            } catch (...) {
                changeState(DataState::NotLoaded);
                throw;
            }
        } else if (m_requestFactory && m_requestStarter) {
            m_requestConnection.disconnect();
            if (m_request) {
                m_request->cancel();
                m_request.reset();
            }
            m_request = m_requestFactory();
            if (!m_request) {
                Logger::warning() << throwSitePrefix(kSource, std::to_string(__LINE__), "getValue")
                                  << "Unable to create request for getting value";
                changeState(DataState::NotLoaded);
                return;
            }
            m_requestConnection = m_request->connectValueDelivered([this](const T& value) { setValue(value); });
            m_requestStarter(m_request);
        } else {
            throwAt(kSource, std::to_string(__LINE__), "getValue",
                    "Unable to get the requested value because neither synchronous nor asynchronous methods were "
                    "defined");
        }
    }

    void changeState(DataState state)
    {
        if (m_dataState == state)
            return;
        m_dataState = state;
        m_stateChanged(state);
    }

    static constexpr const char* kSource = "Libraries/Content/impl/VariableData";

    T m_value;
    std::int64_t m_sizeInKiB = 0;
    nod::signal_type<nod::multithread_policy, void(const T&)> m_valueChanged;
    int m_fetchDepth = 0;
    nod::signal_type<nod::multithread_policy, void(long long)> m_valueAccessed;
    DataState m_dataState = DataState::NotLoaded;
    nod::signal_type<nod::multithread_policy, void(DataState)> m_stateChanged;
    SynchronousMethod m_synchronousMethod;
    RequestFactory m_requestFactory;
    RequestStarter m_requestStarter;
    std::shared_ptr<IAsyncValueRequest<T>> m_request;
    nod::connection m_requestConnection;
};

} // namespace JXV::content
