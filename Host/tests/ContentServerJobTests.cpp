/*
 * Checks how the host asks a content server for its package list and what it prints. A loopback
 * server inside the test process plays the other side, while the host runs as its own program with
 * the server's address on the command line. Success ends with status 0 and a list on standard
 * output, a failed request with status 1 and one line on the error output, and a refused address
 * with status 2.
 */
#include "HostProcess.h"

#include <Strata/tests/NetworkTestSupport.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>

using JXV::Host::test::HostRun;
using JXV::Host::test::runHost;

namespace {

TEST(HostContentServer, ServicesListThePackageServicesAndAskNoServer)
{
    const HostRun run = runHost({"-services"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* id : {"ASSET_PACKAGE_FACTORY_ID", "CONTENT_SERVER_WRAPPER_ID", "ASSET_PACKAGE_MANAGER_ID"})
        EXPECT_NE(run.out.find(id), std::string::npos) << id << "\n" << run.out;
    // No address is passed on the command line, so the manager is listed but stays uninitialised.
    EXPECT_NE(run.out.find("Asset package manager: not initialised, no content server configured"), std::string::npos)
        << run.out;
}

TEST(HostContentServer, ListsTheOfferedPackages)
{
    // Atomic because the handler runs on a server thread while the test reads the count. It is
    // declared before the server, so it outlives the handler that refers to it.
    std::atomic<int> lists{0};
    StrataTesting::LoopbackServer server([&lists](httplib::Server& routes) {
        routes.Post("/API/api.php", [&lists](const httplib::Request& request, httplib::Response& response) {
            ++lists;
            // The body is compared as a whole, so a changed, added or reordered parameter gets a
            // 400 and the expected list never appears.
            if (request.body != "api=school&app_version=1.0.0&products=true") {
                response.status = 400;
                return;
            }
            // The first title is HTML escaped inside XML: the parser turns it into <b>Animals</b>,
            // and the host is expected to print plain Animals.
            response.set_content("<data><products><product><id>12</id><version>2.1</version>"
                                 "<title>&lt;b&gt;Animals&lt;/b&gt;</title></product>"
                                 "<product><id>13</id><version>1</version><title>Plants</title></product>"
                                 "</products></data>",
                                 "text/xml");
        });
    });
    const HostRun run = runHost({"-content-server", server.url("/API/api.php")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(lists.load(), 1);
    EXPECT_NE(run.out.find("Content server: 2 packages offered"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("#12 2.1 'Animals': not installed"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("#13 1 'Plants': not installed"), std::string::npos) << run.out;
}

// A list that cannot come is reported as soon as the request ends, with what ended it.
TEST(HostContentServer, AFailedRequestIsReportedWithItsCause)
{
    QString closed;
    {
        StrataTesting::LoopbackServer server([](httplib::Server&) {});
        // Only the address is kept. The server ends with this block, so nothing listens on its
        // port and the connection is refused.
        closed = server.url("/API/api.php");
    }
    StrataTesting::LoopbackServer server([](httplib::Server& routes) {
        routes.Post("/broken", [](const httplib::Request&, httplib::Response& response) { response.status = 500; });
        routes.Post("/garbled", [](const httplib::Request&, httplib::Response& response) {
            response.set_content("this is <not xml", "text/xml");
        });
        // Well-formed XML, 30,000 elements deep, so it is the depth limit of 256 that has to stop
        // it and not a syntax error.
        routes.Post("/deep", [](const httplib::Request&, httplib::Response& response) {
            std::string nested;
            for (int level = 0; level < 30000; ++level)
                nested += "<a>";
            for (int level = 0; level < 30000; ++level)
                nested += "</a>";
            response.set_content("<data><products>" + nested + "</products></data>", "text/xml");
        });
    });
    const struct
    {
        QString url;
        std::string cause;
    } cases[] = {
        {closed, "ConnectionRefusedError"},
        {server.url("/broken"), "HTTP Status: 500"},
        {server.url("/garbled"), "Failed parsing XML"},
        {server.url("/deep"), "The content server's reply is not read: the XML nests its elements deeper than 256 levels"},
    };
    for (const auto& [url, cause] : cases) {
        SCOPED_TRACE(url.toStdString());
        const HostRun run = runHost({"-content-server", url});
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, "");
        // One line: the client's own warning about the reply is its cause, not a line of its own.
        const std::string line = "Failed: the content server at '" + url.toStdString() + "' sent no package list: ";
        // Searching backwards from position 0 can match only at the very start, which makes this a
        // prefix test.
        ASSERT_EQ(run.err.rfind(line, 0), 0u) << run.err;
        // The search starts behind the prefix, so the cause has to stand after the address.
        EXPECT_NE(run.err.find(cause, line.size()), std::string::npos) << run.err;
        // The first line break is also the last character, which proves that exactly one line was
        // printed.
        EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
    }
}

TEST(HostContentServer, AnAddressItWouldNotAskIsBadUsage)
{
    const HostRun run = runHost({"-content-server", "ftp://127.0.0.1/API/api.php"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "The option -content-server needs an https address (http only on this machine), such as "
                       "https://content.example.org/API/api.php, not 'ftp://127.0.0.1/API/api.php'\n");
}

} // namespace
