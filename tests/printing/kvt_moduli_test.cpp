#include "kvt_moduli_test.h"

#include "U_kvtcontratti.h"
#include "kvt_stampa_test.h"
#include "kvt_test_contratti.h"
#include "u_KVTAnagrafiche.h"
#include "u_KVTAzienda.h"
#include "u_KVTDatabase.h"
#include "u_KVTIni.h"
#include "u_KVTInvioEmail.h"
#include "u_KVTStampaModuli.h"
#include "u_KVTStampe.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>

namespace
{
const QString kModello = QStringLiteral("rep_prova_modulo.html");

/// What the test documents print: the print key, the key, the month and year of the request.
void PreparaProva(TKVTInsiemeDati& dati, const SKVTRichiestaStampa& r)
{
    TKVTDataset& calcoli = dati.Dataset(QStringLiteral("Calcoli"));
    if (calcoli.Vuoto())
        calcoli.AggiungiRiga({});
    calcoli.Imposta(0, QStringLiteral("Stampa"), r.Stampa);
    calcoli.Imposta(0, QStringLiteral("Chiave"),
                    r.Stampa == QLatin1String("privacy") ? r.CodiceAnagrafica : r.NumContratto);
    calcoli.Imposta(0, QStringLiteral("Periodo"), QStringLiteral("%1/%2").arg(r.Mese).arg(r.Anno));
}

SKVTVoceStampa DocumentoContratto(const QString& chiave, bool dalPrimoGiorno)
{
    SKVTDefinizioneDataset d;
    d.Nome = QStringLiteral("Contratto");
    d.Sorgente = QStringLiteral("tb_Contratti");
    d.Condizioni = {{QStringLiteral("NumContratto = ?"),
                     [](const SKVTRichiestaStampa& r) { return QVariantList{r.NumContratto}; },
                     {}}};
    if (dalPrimoGiorno)
        // Nothing to print for a month ending before the contract's first day.
        d.Condizioni.append({QStringLiteral("DataInizioVal <= ?"),
                             [](const SKVTRichiestaStampa& r)
                             {
                                 const QDate primo(r.Anno, qBound(1, r.Mese, 12), 1);
                                 return QVariantList{primo.addDays(primo.daysInMonth() - 1)};
                             },
                             {}});
    return {chiave, kModello, {d}, QString(), TKVTVerificaStampa::PrimoDataset, PreparaProva};
}

SKVTVoceStampa DocumentoPersona()
{
    SKVTDefinizioneDataset d;
    d.Nome = QStringLiteral("Anagrafica");
    d.Sorgente = QStringLiteral("tb_Anagrafiche");
    d.Condizioni = {{QStringLiteral("Codice = ?"),
                     [](const SKVTRichiestaStampa& r) { return QVariantList{r.CodiceAnagrafica}; },
                     {}}};
    return {QStringLiteral("privacy"), kModello, {d}, QString(), TKVTVerificaStampa::PrimoDataset, PreparaProva};
}
} // namespace

KVTDesktopProva::KVTDesktopProva()
{
    QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "Apri");
}

KVTDesktopProva::~KVTDesktopProva()
{
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
}

void KVTTestModuli::SetUp()
{
    KVTTestFinestre::SetUp();
    if (HasFatalFailure())
        return;
    server = KVTServerSMTP(); // a missing server fails the test with its reason
    segno = KVTSegnoUnico();
    desktop = new KVTDesktopProva();
    TKVTIniFile(FileIni()).Scrivi(QStringLiteral("EMAIL"), QStringLiteral("FileCA"), server.FileCA);

    SKVTDatiAzienda ufficio = InizializzaDatiAzienda();
    ufficio.RagioneSociale = QStringLiteral("Studio Paghe Prova");
    ufficio.Email = Indirizzo(QStringLiteral("ufficio"));
    ASSERT_TRUE(TKVTAzienda().Salva(ufficio));

    cartellaPdf = ambiente->Cartella() + QStringLiteral("PDF");
    ASSERT_TRUE(QDir().mkpath(cartellaPdf));
    SKVTParametriEmail p = InizializzaParametriEmail();
    p.PathPDF = cartellaPdf;
    p.SMTPServer = server.Host;
    p.SMTPPort = server.PortaStartTLS;
    p.SMTPAuthentication = true;
    p.SMTPAuthenticationType = 2;
    p.SMTPUser = server.Utente;
    p.SMTPPassword = server.Password;
    ASSERT_TRUE(ScriviParametriEmail(p));

    KVTScriviFile(ambiente->Cartella() + QStringLiteral("Reports/") + kModello,
                  QStringLiteral("<html><head><meta name=\"pagina\" content=\"A4\"></head><body>"
                                 "<h1>DOCUMENTO DI PROVA</h1>"
                                 "<p>Stampa: {{Calcoli.Stampa}}</p><p>Codice: {{Calcoli.Chiave}}</p>"
                                 "<p>Periodo: {{Calcoli.Periodo}}</p></body></html>"));
    KVTImpostaVoceStampaProva(DocumentoContratto(QStringLiteral("cedolino"), true));
    KVTImpostaVoceStampaProva(DocumentoContratto(QStringLiteral("contratto"), false));
    KVTImpostaVoceStampaProva(DocumentoPersona());
}

void KVTTestModuli::TearDown()
{
    KVTRimuoviVociStampaProva();
    KVTImpostaFonteAccumulatori({});
    KVTImpostaStampante(nullptr);
    delete desktop;
    desktop = nullptr;
    KVTTestFinestre::TearDown();
}

QString KVTTestModuli::Indirizzo(const QString& nome) const
{
    return nome + u'.' + segno + QStringLiteral("@example.it");
}

void KVTTestModuli::PasswordSMTP(const QString& password)
{
    SKVTParametriEmail p = LeggiParametriEmail();
    p.SMTPPassword = password;
    ASSERT_TRUE(ScriviParametriEmail(p));
}

KVTContrattoProva KVTTestModuli::NuovoContratto(const QString& cognomeDatore, const QString& nomeDatore,
                                                const QString& emailDatore, const QString& cognomeDipendente,
                                                const QString& nomeDipendente, int tipoComunicazioni, bool licenziato)
{
    auto salva = [](SKVTDatiAnagrafica persona)
    {
        TKVTAnagrafiche anagrafiche;
        EXPECT_TRUE(anagrafiche.Salva(persona));
        return anagrafiche.CodiceSalvato();
    };
    SKVTDatiAnagrafica datore = InizializzaDatiAnagrafica();
    datore.Cognome = cognomeDatore;
    datore.Nome = nomeDatore;
    datore.Email = emailDatore;
    datore.FlgDatore = true;
    SKVTDatiAnagrafica dipendente = InizializzaDatiAnagrafica();
    dipendente.Cognome = cognomeDipendente;
    dipendente.Nome = nomeDipendente;
    dipendente.FlgDipendente = true;

    SKVTDatiContratto c = Contratto();
    c.Datore.Codice = salva(datore);
    c.Dipendente.Codice = salva(dipendente);
    c.TipoComunicazioni = tipoComunicazioni;
    if (licenziato)
        c.DataLic = QDate(2025, 6, 30);
    TKVTContratti contratti;
    EXPECT_TRUE(contratti.SalvaContratto(c, false));
    return {contratti.ContrattoSalvato().NumContratto,
            cognomeDatore,
            nomeDatore,
            emailDatore,
            cognomeDipendente,
            nomeDipendente};
}

int KVTContaRighe(const QString& tabella)
{
    TKVTDatabase db;
    db.Apri(QStringLiteral("SELECT COUNT(*) AS N FROM ") + tabella);
    db.First();
    return db.FieldByName(QStringLiteral("N")).AsInteger();
}

QString KVTLeggiTesto(const QString& percorso)
{
    QFile f(percorso);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}
