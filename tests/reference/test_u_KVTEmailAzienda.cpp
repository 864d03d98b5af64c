#include "kvt_smtp_test.h"
#include "kvt_test_support.h"
#include "u_KVTAzienda.h"
#include "u_KVTDatabase.h"
#include "u_KVTEmailAzienda.h"
#include "u_KVTIni.h"
#include "u_KVTInvioEmail.h"

#include <gtest/gtest.h>

class InviaEmailTest : public KVTTestAmministratore
{
  protected:
    void SetUp() override
    {
        KVTTestAmministratore::SetUp();
        if (HasFatalFailure())
            return;
        try
        {
            server = KVTServerSMTP();
        }
        catch (const std::exception& e)
        {
            GTEST_FAIL() << e.what();
        }
        TKVTIniFile(ambiente->FileIni()).Scrivi(QStringLiteral("EMAIL"), QStringLiteral("FileCA"), server.FileCA);
        segno = KVTSegnoUnico();
    }

    SKVTParametriEmail StartTLS() const
    {
        SKVTParametriEmail p = InizializzaParametriEmail();
        p.SMTPServer = server.Host;
        p.SMTPPort = server.PortaStartTLS;
        p.SMTPAuthenticationType = 2;
        p.SMTPAuthentication = true;
        p.SMTPUser = server.Utente;
        p.SMTPPassword = server.Password;
        return p;
    }

    void RegistraUfficio() const
    {
        SKVTDatiAzienda ufficio = InizializzaDatiAzienda();
        ufficio.RagioneSociale = QStringLiteral("Studio Paghe Rossi");
        ufficio.Email = Ufficio();
        ASSERT_TRUE(TKVTAzienda().Salva(ufficio));
    }

    QString Ufficio() const { return QStringLiteral("ufficio.%1@example.it").arg(segno); }
    QString Datore() const { return QStringLiteral("datore.%1@example.it").arg(segno); }

    static int RigheUfficio()
    {
        TKVTDatabase db;
        db.Apri(QStringLiteral("SELECT COUNT(*) AS N FROM tb_AnagraficaAzienda"));
        return db.FieldByName(QStringLiteral("N")).AsInteger();
    }

    KVTServerSMTPTest server;
    QString segno;
};

TEST_P(InviaEmailTest, ABadRecipientIsRefusedBeforeAnythingIsRead)
{
    ASSERT_TRUE(SalvaParametroSistema(QStringLiteral("SMTPPort"), QStringLiteral("non un numero")));
    for (const QString& destinatario : {QString(), QStringLiteral("mario.rossi"), QStringLiteral("§TEST")})
    {
        SCOPED_TRACE(destinatario.toStdString());
        EXPECT_EQ(InviaEmailStandard(destinatario, QStringLiteral("Oggetto"), QStringLiteral("Testo"), QString()),
                  QStringLiteral("1:ERRORE: l'indirizzo e-mail del datore di lavoro non è presente o non è corretto"));
    }
    EXPECT_EQ(RigheUfficio(), 0); // the office was not even looked up
    EXPECT_TRUE(interazione.Visti.isEmpty());
}

TEST_P(InviaEmailTest, TheDefaultOfficeRowHasNoAddressToSendFrom)
{
    EXPECT_EQ(InviaEmail(Datore(), QStringLiteral("Oggetto"), QStringLiteral("Testo"), QString(), true, StartTLS()),
              QStringLiteral("3:ERRORE: l'indirizzo e-mail dell'azienda non è presente o non è corretto"));
    EXPECT_EQ(RigheUfficio(), 1);
    EXPECT_EQ(KVTContaMessaggi(segno), 0);
}

TEST_P(InviaEmailTest, TheTestMailGoesToTheOfficeWithTheGivenSettings)
{
    RegistraUfficio();
    // The stored settings point at a closed port: only the given ones can deliver.
    SKVTParametriEmail memorizzati = StartTLS();
    memorizzati.SMTPPort = 1;
    ASSERT_TRUE(ScriviParametriEmail(memorizzati));

    ASSERT_EQ(InviaEmail(QStringLiteral("§TEST§"), QStringLiteral("Test invio e-mail Mirtane"),
                         QStringLiteral("Questo è un messaggio di prova per effettuare la corretta configurazione dei "
                                        "parametri SMTP"),
                         QString(), true, StartTLS()),
              QStringLiteral("0:E-mail inviata correttamente"));
    const KVTMessaggioRicevuto m = KVTAttendiMessaggio(segno);
    ASSERT_TRUE(m.Trovato);
    EXPECT_EQ(m.Intestazioni.value(QStringLiteral("x-rcptto")), Ufficio());
    EXPECT_EQ(m.Intestazioni.value(QStringLiteral("to")), Ufficio());
    EXPECT_EQ(m.Intestazioni.value(QStringLiteral("from")), QStringLiteral("Studio Paghe Rossi <%1>").arg(Ufficio()));
    EXPECT_EQ(m.Intestazioni.value(QStringLiteral("reply-to")), Ufficio());
    EXPECT_EQ(m.Intestazioni.value(QStringLiteral("subject")), QStringLiteral("Test invio e-mail Mirtane"));
    EXPECT_EQ(m.Intestazioni.value(QStringLiteral("x-kvt-login")), server.Utente);
}

TEST_P(InviaEmailTest, TheStandardSendingUsesTheStoredSettings)
{
    RegistraUfficio();
    SKVTParametriEmail memorizzati = StartTLS();
    memorizzati.SMTPPort = server.PortaSMTPS;
    memorizzati.SMTPAuthenticationType = 1;
    memorizzati.SMTPAuthentication = false;
    ASSERT_TRUE(ScriviParametriEmail(memorizzati));
    ASSERT_EQ(InviaEmailStandard(Datore(), QStringLiteral("Cedolino"), QStringLiteral("Testo"), QString()),
              QStringLiteral("0:E-mail inviata correttamente"));
    const KVTMessaggioRicevuto m = KVTAttendiMessaggio(segno);
    ASSERT_TRUE(m.Trovato);
    EXPECT_EQ(m.Intestazioni.value(QStringLiteral("x-kvt-server")), QStringLiteral("smtps"));
    EXPECT_EQ(m.Intestazioni.value(QStringLiteral("x-rcptto")), Datore());

    // Stored settings that would send the password over a plain connection are refused.
    memorizzati.SMTPPort = server.Porta;
    memorizzati.SMTPAuthenticationType = 0;
    memorizzati.SMTPAuthentication = true;
    ASSERT_TRUE(ScriviParametriEmail(memorizzati));
    segno = KVTSegnoUnico();
    RegistraUfficio();
    EXPECT_EQ(InviaEmailStandard(Datore(), QStringLiteral("Cedolino"), QStringLiteral("Testo"), QString()),
              TestoEmailCredenzialiInChiaro());
    EXPECT_EQ(KVTContaMessaggi(segno), 0);
}

KVT_SU_ENTRAMBI(InviaEmailTest);
