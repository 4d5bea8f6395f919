#pragma once

#include <Strata/StrataExport.h>

class QNetworkAccessManager;

// The calling thread's network manager with the host's proxy set-up, made on the thread's first
// request and destroyed at its exit or at the application's about-to-quit, whichever comes first.
class STRATA_EXPORT CAppNetworkManager
{
public:
    CAppNetworkManager();
    CAppNetworkManager(const CAppNetworkManager&) = delete;
    CAppNetworkManager& operator=(const CAppNetworkManager&) = delete;
    virtual ~CAppNetworkManager();

    // Null on a thread without a QCoreApplication or an IApplication when it first asked, and
    // after about-to-quit has destroyed the thread's manager.
    static QNetworkAccessManager* instance();

private:
    QNetworkAccessManager* m_pManager = nullptr;
};
