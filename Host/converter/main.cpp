// velmora-converter SOURCE [-targetDir DIR] [-targetBaseName NAME] [-targetVersion X.Y] [-encryptionID ID]:
// converts one document with the registered migration engines; exit code 0 when a converted
// document was written, else 1 after one line on standard error saying why.
#include <Transfold/ZadozudevConverterApp.h>

#include <Core/CommandLineLog.h>
#include <Core/MessageLine.h>

#include <QCoreApplication>

#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    QCoreApplication qt(argc, argv);
    JXV::Logger::setSink(JXV::printCommandLineLog);
    // Only the services the conversion needs are asked for, unless a configuration file is named.
    if (qEnvironmentVariableIsEmpty("VELMORA_CONFIG"))
        qputenv("VELMORA_CONFIG", ":/Converter/LibraryConfiguration.json");
    JXV::Zadozudev::ZadozudevConverterApp application(argc, argv);
    int result = 1;
    try {
        application.initApplication({QStringLiteral("Hostwork"), QStringLiteral("Transfold"), QStringLiteral("Trovia")});
        result = application.execute();
    } catch (const std::exception& error) {
        JXV::printMessageLine(std::cerr, std::string("Failed: ") + error.what());
    }
    application.finalCleanup();
    return result;
}
