#include "HostProcess.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using JXV::Host::test::HostRun;
using JXV::Host::test::runHostIn;

// One home for the cases: the first run writes the sample catalogue, the later ones find it.
TEST(HostMarketplace, DownloadsAWorksheetByNumberAndOpensIt)
{
    QTemporaryDir home;
    const struct
    {
        const char* number;
        int status;
        const char* out;
        const char* err;
    } cases[] = {
        {"1002", 0, "Downloaded marketplace worksheet #1002 'Beispielblatt (gepackt)'", ""},
        {"1001", 0, "Downloaded marketplace worksheet #1001 'Beispielblatt'", ""},
        {"99", 1, "", "No marketplace worksheet has the number 99"},
        {"-5", 2, "", "-marketplace needs a worksheet number, not '-5'"},
    };
    std::string opened;
    for (const auto& c : cases) {
        const HostRun run = runHostIn(home.path(), {"-marketplace", c.number});
        EXPECT_EQ(run.status, c.status) << c.number << "\n" << run.err;
        EXPECT_NE(run.out.find(c.out), std::string::npos) << c.number << "\n" << run.out;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << c.number << "\n" << run.err;
        if (run.status == 0) {
            // Reported as -open reports the worksheet: the same lines for the framed and the plain copy.
            const std::string report = run.out.substr(run.out.find('\n') + 1);
            EXPECT_NE(report.find("Document \""), std::string::npos) << report;
            if (opened.empty()) {
                opened = report;
            } else {
                EXPECT_EQ(report, opened);
            }
        }
    }

    // A stored worksheet cut short: the line names the worksheet the user asked for, not the
    // temporary file it was downloaded into.
    QFile stored(home.filePath(".local/share/Velmora/MarketplaceWorksheets/1001.json"));
    ASSERT_TRUE(stored.open(QIODevice::ReadWrite));
    ASSERT_TRUE(stored.resize(500));
    stored.close();
    const HostRun cut = runHostIn(home.path(), {"-marketplace", "1001"});
    EXPECT_EQ(cut.status, 2);
    EXPECT_EQ(cut.err.rfind("Cannot read the marketplace worksheet #1001: Invalid JSON: parse error", 0), 0u) << cut.err;
    EXPECT_EQ(cut.err.find("marketplace-1001.json"), std::string::npos) << cut.err;
}

} // namespace
