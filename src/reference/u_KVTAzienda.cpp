#include "u_KVTAzienda.h"

#include "u_KVTDatabase.h"
#include "u_KVTInterazione.h"
#include "u_KVTLog.h"
#include "u_KVTPermessi.h"
#include "u_KVTUtils.h"

namespace
{
const QString kSorgente = QStringLiteral("TKVTAzienda");
}

TKVTAzienda::TKVTAzienda()
{
    // The placeholder row is the administrator's to create (or the program's own at its start):
    // anyone else only reads, and an empty table stays empty for the administrator to fill.
    if (!KVTLivelloConsente(TKVTAmbito::TabelleSistema))
        return;
    auto db = NuovoDatabase();
    db->Apri(QStringLiteral("SELECT * FROM vw_AnagraficaAzienda"));
    if (db->RecordCount() != 0)
        return;
    bool inserita = false;
    try
    {
        // A refused row is undone alone: a unit of work this runs in stays usable.
        TKVTPuntoRipristino punto;
        // The business name stays empty until the office enters it.
        inserita = db->Query(QStringLiteral("INSERT INTO tb_AnagraficaAzienda (RagioneSociale) VALUES (?)"), 1,
                             {QStringLiteral("")});
        if (inserita)
            punto.Rilascia();
    }
    catch (const EKVTDatabase&)
    {
        inserita = false;
    }
    if (!inserita)
        KVTInterazione().Messaggio(QStringLiteral("Impossibile inizializzare la tabella AnagraficaAzienda"));
}

bool TKVTAzienda::Salva(const SKVTDatiAzienda& azienda)
{
    if (!KVTModificaConsentita(TKVTAmbito::TabelleSistema, kSorgente, QStringLiteral("ANAGRAFICA AZIENDA")))
        return false;
    // The office's texts head every paper and mail: a character that is not text, or a length
    // no real value has, is named, not stored; so is a character the papers cannot print. The
    // logo is the path of a picture, not printed.
    QList<SKVTLimiteTesto> testi = KVTTestiStampati({{QStringLiteral("Ragione sociale"), azienda.RagioneSociale, 200},
                                                     {QStringLiteral("Convenzionata con"), azienda.Convenzionata, 200},
                                                     {QStringLiteral("Indirizzo"), azienda.Indirizzo, 200},
                                                     {QStringLiteral("Città"), azienda.Citta, 100},
                                                     {QStringLiteral("CAP"), azienda.Cap, 10},
                                                     {QStringLiteral("Prov"), azienda.Prov, 10},
                                                     {QStringLiteral("Telefono"), azienda.Tel, 50},
                                                     {QStringLiteral("E-Mail"), azienda.Email, 200}});
    testi.append({QStringLiteral("Logo"), azienda.Logo, 1000, false, false, 0});
    if (KVTRifiutaTestiNonValidi(testi, kSorgente, QStringLiteral("ERRORE - ANAGRAFICA AZIENDA: Modifica dati azienda"),
                                 QStringLiteral("I dati dell'azienda non sono stati salvati.")))
        return false;
    bool eseguita = false;
    try
    {
        auto db = NuovoDatabase();
        // A missing picture is stored as NULL, never as an empty value of another type.
        const QVariant immagine = azienda.LogoImmagine.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>())
                                                                 : QVariant(azienda.LogoImmagine);
        eseguita = db->Query(QStringLiteral("UPDATE tb_AnagraficaAzienda SET RagioneSociale = ?, Convenzionata = ?, "
                                            "Logo = ?, Indirizzo = ?, Cap = ?, Citta = ?, Prov = ?, Email = ?, Tel = ?, "
                                            "LogoImmagine = ? WHERE 1 = 1"),
                             1,
                             {azienda.RagioneSociale, azienda.Convenzionata, azienda.Logo, azienda.Indirizzo,
                              azienda.Cap, azienda.Citta, azienda.Prov, azienda.Email, azienda.Tel, immagine});
    }
    catch (const EKVTDatabase&)
    {
        KVTScriviLog(kSorgente, QStringLiteral("ERRORE - ANAGRAFICA AZIENDA: Modifica dati azienda"), 99);
        throw;
    }
    if (eseguita)
        KVTScriviLog(kSorgente, QStringLiteral("ANAGRAFICA AZIENDA: Modificati dati azienda"), 1);
    else
        KVTScriviLog(kSorgente, QStringLiteral("ERRORE - ANAGRAFICA AZIENDA: Modifica dati azienda"), 99);
    return eseguita;
}

SKVTDatiAzienda TKVTAzienda::Carica()
{
    SKVTDatiAzienda azienda = InizializzaDatiAzienda();
    auto db = NuovoDatabase();
    const bool letta =
        db->Apri(QStringLiteral("SELECT * FROM vw_AnagraficaAzienda ORDER BY ID_AnagraficaAzienda DESC") +
                 TKVTDialetto::Limite(1));
    if (!letta || db->RecordCount() == 0)
    {
        KVTInterazione().Messaggio(QStringLiteral("Errore: L'anagrafica dell'azienda NON è presente nel database"));
        return azienda;
    }
    azienda.RagioneSociale = db->FieldByName(QStringLiteral("RagioneSociale")).AsString();
    azienda.Convenzionata = db->FieldByName(QStringLiteral("Convenzionata")).AsString();
    azienda.Logo = db->FieldByName(QStringLiteral("Logo")).AsString();
    azienda.Indirizzo = db->FieldByName(QStringLiteral("Indirizzo")).AsString();
    azienda.Cap = db->FieldByName(QStringLiteral("Cap")).AsString();
    azienda.Citta = db->FieldByName(QStringLiteral("Citta")).AsString();
    azienda.Prov = db->FieldByName(QStringLiteral("Prov")).AsString();
    azienda.Email = db->FieldByName(QStringLiteral("Email")).AsString();
    azienda.Tel = db->FieldByName(QStringLiteral("Tel")).AsString();
    azienda.LogoImmagine = db->FieldByName(QStringLiteral("LogoImmagine")).Valore().toByteArray();
    return azienda;
}
