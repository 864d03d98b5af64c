#include "u_KVTAvvisiModifiche.h"

#include "kvt_test_support.h"
#include "u_KVTBlocchi.h"
#include "u_KVTTransazione.h"

#include <QCoreApplication>

#include <functional>

// The notice of a changed contract: told only once what changed is committed, never from inside a
// unit of work or a command under way, each contract once however many changes wait. On both
// databases, whose units of work decide what is committed.

namespace
{
/// One way a command tells of its change; `consegna` runs the window messages, as the event loop
/// does between two of the user's actions.
struct SCaso
{
    const char* nome;
    std::function<void(const std::function<void()>& consegna, const QStringList& ricevuti)> comando;
    QStringList attesi;
};
} // namespace

using TKVTAvvisiModificheTest = KVTTestDatabase;

TEST_P(TKVTAvvisiModificheTest, AChangeIsToldOnceItIsCommittedAndOutsideAnyCommand)
{
    const SCaso casi[] = {
        {"fuori da un'unità di lavoro", [](const auto&, const auto&) { KVTAvvisaContrattoModificato("7"); }, {"7"}},
        {"unità confermata: dopo la conferma",
         [](const auto& consegna, const auto& ricevuti)
         {
             TKVTTransazione unita;
             KVTAvvisaContrattoModificato("7");
             consegna();
             EXPECT_TRUE(ricevuti.isEmpty());
             unita.Commit();
         },
         {"7"}},
        {"unità annullata: niente", [](const auto&, const auto&)
         {
             TKVTTransazione unita;
             KVTAvvisaContrattoModificato("7");
         },
         {}},
        {"unità interna confermata, esterna annullata: niente",
         [](const auto&, const auto&)
         {
             TKVTTransazione esterna;
             TKVTTransazione interna;
             KVTAvvisaContrattoModificato("7");
             interna.Commit();
         },
         {}},
        {"più modifiche dello stesso contratto: un avviso per contratto",
         [](const auto&, const auto&)
         {
             KVTAvvisaContrattoModificato("7");
             KVTAvvisaContrattoModificato("8");
             KVTAvvisaContrattoModificato("7");
         },
         {"7", "8"}},
        {"numero vuoto: niente", [](const auto&, const auto&) { KVTAvvisaContrattoModificato(QString()); }, {}},
        {"durante un comando: alla sua fine",
         [](const auto& consegna, const auto& ricevuti)
         {
             TKVTAttesaComando comando(QStringLiteral("occupato"));
             KVTAvvisaContrattoModificato("7");
             consegna();
             EXPECT_TRUE(ricevuti.isEmpty());
         },
         {"7"}},
        {"dentro un'altra unità aperta dopo: alla sua fine",
         [](const auto& consegna, const auto& ricevuti)
         {
             KVTAvvisaContrattoModificato("7");
             TKVTTransazione unita;
             consegna();
             EXPECT_TRUE(ricevuti.isEmpty());
             unita.Commit();
         },
         {"7"}},
    };
    for (const SCaso& caso : casi)
    {
        SCOPED_TRACE(caso.nome);
        QStringList ricevuti;
        QObject ascolto;
        QObject::connect(&TKVTAvvisiModifiche::Istanza(), &TKVTAvvisiModifiche::ContrattoModificato, &ascolto,
                         [&ricevuti](const QString& numero) { ricevuti.append(numero); });
        const auto consegna = [] { QCoreApplication::processEvents(); };
        caso.comando(consegna, ricevuti);
        // The notice comes through the event loop: never while the command still runs.
        if (!caso.attesi.isEmpty())
        {
            EXPECT_TRUE(ricevuti.isEmpty());
        }
        for (int giro = 0; giro < 3; ++giro)
            consegna();
        EXPECT_EQ(ricevuti, caso.attesi);
        EXPECT_FALSE(TKVTTransazione::Attiva());
    }
}

KVT_SU_ENTRAMBI(TKVTAvvisiModificheTest);
