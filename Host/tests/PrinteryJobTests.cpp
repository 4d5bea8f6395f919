// -printery: the host's factory and print manager against the loopback print shop, through the program.
#include "HostProcess.h"

#include <Dodidure/tests/FakePrintShop.h>

#include <gtest/gtest.h>

namespace {

using JXV::Host::test::HostRun;
using JXV::Host::test::runHost;
using JXV::printery::test::FakePrintShop;

// Both ids are looked for separately, so their order in the listing doesn't matter. A miss prints
// the id and the whole output.
TEST(HostPrintery, ServicesListThePrintShopFactoryAndThePrintManager)
{
    const HostRun run = runHost({"-services"});
    ASSERT_EQ(run.status, 0) << run.err;
    for (const char* id : {"PRINTERY_SERVER_FACTORY_ID", "PRINT_MANAGER_ID"})
        EXPECT_NE(run.out.find(id), std::string::npos) << id << "\n" << run.out;
}

TEST(HostPrintery, ConnectsAndPrintsTheBindingsWithTheirFormats)
{
    // The shop lives in the test's own scope because the host, a separate run, talks to it until
    // runHost returns. The reply has to be set before that run starts.
    FakePrintShop shop;
    shop.setReply("fetchSupportedFeatures",
                  R"x({"status":"success","isAvailable":true,"supportedBindingTypes":[)x"
                  R"x({"id":1,"name":"Stapling","maxSupportedPages":64,"pageCountStep":4,"supportedPaperFormats":["A4 Portrait","A5 landscape"],"deliveryTimeInDays":"5"},)x"
                  R"x({"id":3,"name":"Spiral (Coil)","maxSupportedPages":120,"pageCountStep":2,"supportedPaperFormats":["Letter Portrait","B5 Portrait"],"deliveryTimeInDays":"8"},)x"
                  R"x({"id":2,"name":"Spiral (Wire-O)","maxSupportedPages":100,"pageCountStep":4,"supportedPaperFormats":["A4 Landscape"],"deliveryTimeInDays":"7"}]})x");
    const HostRun run = runHost({"-printery", shop.productionUrl()});
    EXPECT_EQ(run.status, 0) << run.err;
    // The whole output is compared, which pins several rules at once. Bindings keep the reply's
    // order (1, 3, 2), "A5 landscape" comes out as "A5 Landscape", "Letter Portrait" gets its
    // longer name, and "B5 Portrait" is left out while its binding stays.
    EXPECT_EQ(run.out, "Print shop " + shop.productionUrl().toStdString() + ": connected\n"
                       "Binding 1 Stapling: up to 64 pages in steps of 4, 5 days; [A4 Portrait] [A5 Landscape]\n"
                       "Binding 3 Spiral (Coil): up to 120 pages in steps of 2, 8 days; [Letter / ANSI A Portrait]\n"
                       "Binding 2 Spiral (Wire-O): up to 100 pages in steps of 4, 7 days; [A4 Landscape]\n"
                       "Last error: \n");
    // One run makes exactly one request. The size is asserted first because the next line reads
    // element 0.
    ASSERT_EQ(shop.forms().size(), 1u);
    EXPECT_EQ(shop.forms()[0].action(), "fetchSupportedFeatures");
}

TEST(HostPrintery, APlainHttpAddressElsewhereIsRefused)
{
    const HostRun run = runHost({"-printery", "http://print.example.org"});
    // The address is refused as bad input with status 2, and nothing reaches standard output.
    EXPECT_EQ(run.status, 2) << run.out;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "The option -printery needs an https address (http only on this machine), such as "
                       "https://print.example.org, not 'http://print.example.org'\n");
}

} // namespace
