// The main of every test program: windows run under the offscreen platform.
#include "kvt_test_support.h"
#include "u_KVTAnteprimaHTML.h"
#include "u_KVTConnessioni.h"
#include "u_KVTGiorniRapporto.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

namespace
{
/// At the end of every test, before its result is printed: the waits it left open are closed.
class TKVTFineTest : public ::testing::EmptyTestEventListener
{
    void OnTestEnd(const ::testing::TestInfo&) override { KVTChiudiAtteseDelTest(); }
};
} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Appended after the printer, it hears of a test's end before the printer does.
    ::testing::UnitTest::GetInstance()->listeners().Append(new TKVTFineTest);
    if (::testing::GTEST_FLAG(list_tests))
        return RUN_ALL_TESTS();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (::geteuid() == 0)
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    QTemporaryDir runtime;
    if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR"))
    {
        QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime.path().toLocal8Bit());
    }
    // The web engine as the program starts it.
    KVTImpostaMotoreWeb();
    QApplication app(argc, argv);
    // As the program installs it at start: the issued months follow the relationship's last day.
    TKVTGiorniRapporto::Installa();
    const int risultato = RUN_ALL_TESTS();
    KVTChiudiConnessioni();
    return risultato;
}
