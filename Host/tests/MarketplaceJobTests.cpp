#include "HostProcess.h"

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
}

} // namespace
