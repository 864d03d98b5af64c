#include "u_KVTGiorniRapporto.h"

#include "U_kvtcedolino.h"
#include "U_kvtcontratti.h"
#include "u_KVTDatabase.h"
#include "u_KVTFrazioneMese.h"
#include "u_KVTMesiBloccati.h"
#include "u_KVTPreavviso.h"
#include "u_KVTUtils.h"

#include <QList>
#include <QSet>
#include <algorithm>

namespace
{
QDate PrimoDelMese(const QDate& data)
{
    return QDate(data.year(), data.month(), 1);
}

QDate FineDelMese(const QDate& data)
{
    return PrimoDelMese(data).addMonths(1).addDays(-1);
}

void Apri(TKVTDatabase& db, const QString& sql, const QVariantList& parametri)
{
    if (!db.Apri(sql, parametri))
        throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
}

/// The cause closed by one full stop: a cause that ends its own sentence ("… riprovare tra poco.")
/// keeps its stop and gets no other.
QString FraseChiusa(const QString& causa)
{
    const QString frase = causa.trimmed();
    return frase.endsWith(u'.') ? frase : frase + u'.';
}
} // namespace

QDate TKVTGiorniRapporto::UltimoGiorno(const QString& numContratto)
{
    const QDate ultimo = KVTUltimoGiornoRapporto(KVTLeggiLimitiRapporto(numContratto));
    return KVTDataRapportoImpostata(ultimo) ? ultimo : QDate();
}

QDate TKVTGiorniRapporto::Completa(const QString& numContratto, const QDate& ultimoPrima)
{
    if (numContratto.isEmpty() || !KVTDataRapportoImpostata(ultimoPrima))
        return QDate();
    const QDate dopo = ultimoPrima.addDays(1);
    const QDate ultimo = UltimoGiorno(numContratto);
    if (ultimo.isValid() && ultimo < dopo)
        return QDate();

    // The months issued from the one of the first day on, and the days that hold rows of their own.
    TKVTDatabase db;
    QList<QDate> mesi;
    Apri(db, QStringLiteral("SELECT Data FROM tb_Cedolini WHERE Contratti_Num = ? AND Data >= ? ORDER BY Data"),
         {numContratto, PrimoDelMese(dopo)});
    for (db.First(); !db.Eof(); db.Next())
        mesi.append(PrimoDelMese(db.Fields(0).AsDate()));
    if (mesi.isEmpty())
        return QDate();
    const QDate fino = ultimo.isValid() ? std::min(ultimo, FineDelMese(mesi.last())) : FineDelMese(mesi.last());
    QSet<QDate> pieni;
    Apri(db,
         QStringLiteral("SELECT DISTINCT Data FROM tb_Movimenti WHERE Contratto_Num = ? AND Data >= ? AND Data <= ? AND "
                        "Speciale = 0 AND (Deposito = 0 OR Deposito IS NULL) AND (Nascosto = 0 OR Nascosto IS NULL)"),
         {numContratto, dopo, fino});
    for (db.First(); !db.Eof(); db.Next())
        pieni.insert(db.Fields(0).AsDate());

    QDate primoCambiato;
    TKVTContratti contratti;
    for (const QDate& mese : std::as_const(mesi))
    {
        const QDate dal = std::max(dopo, mese);
        const QDate al = std::min(FineDelMese(mese), fino);
        if (dal > al)
            continue;
        // The revision the month is issued for, with the relationship as it stands.
        const SKVTDatiContratto revisione = contratti.CaricaContratto(numContratto, mese, 0, false, false, mese, false);
        if (revisione.NumContratto.isEmpty())
            continue;
        // The days the issue writes nothing on (a rest day, a day without work) stay empty: only
        // rows written change the month.
        const auto righe = [&]
        {
            Apri(db,
                 QStringLiteral("SELECT COUNT(*) FROM tb_Movimenti WHERE Contratto_Num = ? AND Data >= ? AND Data <= ? "
                                "AND Speciale = 0 AND (Deposito = 0 OR Deposito IS NULL)"),
                 {numContratto, dal, al});
            return db.Eof() ? 0 : db.Fields(0).AsInteger();
        };
        const int prima = righe();
        bool scritto = false;
        for (QDate giorno = dal; giorno <= al;)
        {
            if (pieni.contains(giorno))
            {
                giorno = giorno.addDays(1);
                continue;
            }
            QDate fine = giorno;
            while (fine < al && !pieni.contains(fine.addDays(1)))
                fine = fine.addDays(1);
            if (const QString errore = TKVTCedolino::ScriviGiorni(revisione, giorno, fine); !errore.isEmpty())
                throw EKVTDatabase(errore);
            scritto = true;
            giorno = fine.addDays(1);
        }
        if (!scritto || righe() == prima)
            continue;
        // The month's working days as the relationship now runs.
        TKVTCedolino cedolini;
        const SKVTCedolino intestazione = cedolini.CaricaCedolino(numContratto, mese);
        if (!intestazione.Contratti_Num.isEmpty() && !cedolini.SalvaCedolino(revisione, intestazione, true))
            throw EKVTDatabase(QStringLiteral("il cedolino di ") + TKVTCedolino::NomeMese(mese) +
                               QStringLiteral(" non è stato salvato"));
        if (!primoCambiato.isValid())
            primoCambiato = mese;
    }
    return primoCambiato;
}

TKVTGiorniRapporto::SKVTProroga TKVTGiorniRapporto::Proroga(const QString& numContratto, const QDate& ultimoPrima)
{
    if (numContratto.isEmpty() || !KVTDataRapportoImpostata(ultimoPrima))
        return {};
    // A save that leaves the last day where it was locks nothing and waits for nobody.
    try
    {
        if (const QDate ultimo = UltimoGiorno(numContratto); ultimo.isValid() && ultimo <= ultimoPrima)
            return {};
    }
    catch (const EKVTDatabase&)
    {
        // Read again under the locks below.
    }
    const QString dopo = KVTDataConArticolo(QStringLiteral("il"), ultimoPrima);
    const QDate primo = PrimoDelMese(ultimoPrima.addDays(1));
    QDate completato;
    try
    {
        const TKVTMesiBloccati::Comando comando(numContratto, primo);
        TKVTMesiBloccati mesi(numContratto, primo);
        completato = Completa(numContratto, ultimoPrima);
        if (completato.isValid() && !TKVTCedolino().RiapriCedolini(numContratto, completato))
            throw EKVTDatabase(QStringLiteral("Impossibile connettersi al database"));
        mesi.Commit();
    }
    catch (const EKVTDatabase& e)
    {
        return {QStringLiteral("ATTENZIONE: il rapporto di lavoro prosegue ora dopo ") + dopo +
                    QStringLiteral(", ma le righe dei giorni successivi del cedolino di ") +
                    TKVTCedolino::NomeMese(primo) + QStringLiteral(", già emesso, non sono state scritte: ") +
                    FraseChiusa(e.Messaggio()) + QStringLiteral("\r\n\r\nCancellare il cedolino di ") +
                    TKVTCedolino::NomeMese(primo) +
                    QStringLiteral(" ed emetterlo di nuovo, perché abbia i giorni del rapporto come prosegue ora."),
                false};
    }
    if (!completato.isValid())
        return {};
    return {QStringLiteral("Il rapporto di lavoro prosegue ora dopo ") + dopo + QStringLiteral(": nel cedolino di ") +
                TKVTCedolino::NomeMese(completato) +
                QStringLiteral(", già emesso, sono state scritte le righe dei giorni successivi, come all'emissione "
                               "del mese; il cedolino e i successivi vanno elaborati di nuovo."),
            true};
}

std::optional<TKVTGiorniRapporto::SKVTMesiDopoIlTermine> TKVTGiorniRapporto::MesiDopoIlTermine(
    const QString& numContratto)
{
    const SKVTLimitiRapporto limiti = KVTLeggiLimitiRapporto(numContratto);
    if (!limiti.Letti || KVTDataRapportoImpostata(limiti.DataLic))
        return std::nullopt;
    const QDate termine = KVTUltimoGiornoRapporto(limiti);
    if (!KVTDataRapportoImpostata(termine))
        return std::nullopt;
    TKVTDatabase db;
    Apri(db, QStringLiteral("SELECT MAX(Data) FROM tb_Cedolini WHERE Contratti_Num = ?"), {numContratto});
    const QDate ultimo = db.Eof() || db.Fields(0).IsNull() ? QDate() : PrimoDelMese(db.Fields(0).AsDate());
    if (!ultimo.isValid() || ultimo < PrimoDelMese(termine))
        return std::nullopt;
    Apri(db,
         QStringLiteral("SELECT COUNT(*) FROM tb_Movimenti WHERE Contratto_Num = ? AND Data > ? AND Data <= ? AND "
                        "Speciale = 0 AND (Deposito = 0 OR Deposito IS NULL) AND (Nascosto = 0 OR Nascosto IS NULL)"),
         {numContratto, termine, FineDelMese(termine)});
    const bool giorniDopo = !db.Eof() && db.Fields(0).AsInteger() > 0;
    const QDate dal = giorniDopo ? PrimoDelMese(termine) : PrimoDelMese(termine).addMonths(1);
    if (dal > ultimo)
        return std::nullopt;
    return SKVTMesiDopoIlTermine{termine, dal, ultimo};
}

QString TKVTGiorniRapporto::TestoMesiDopoIlTermine(const SKVTMesiDopoIlTermine& mesi)
{
    const QString meseTermine = TKVTCedolino::NomeMese(mesi.Termine);
    const QString quali = mesi.Dal == mesi.Al ? QStringLiteral("cedolino di ") + TKVTCedolino::NomeMese(mesi.Dal) +
                                                    QStringLiteral(" emesso")
                                              : QStringLiteral("cedolini da ") + TKVTCedolino::NomeMese(mesi.Dal) +
                                                    QStringLiteral(" a ") + TKVTCedolino::NomeMese(mesi.Al) +
                                                    QStringLiteral(" emessi");
    QString uscita = QStringLiteral("registrare la cessazione alla scadenza del termine (\"Licenzia\" dal cedolino "
                                    "di ") +
                     meseTermine + QStringLiteral(", ") + KVTDataConArticolo(QStringLiteral("il"), mesi.Termine) + u')';
    if (mesi.Al > PrimoDelMese(mesi.Termine))
        uscita = QStringLiteral("cancellare i cedolini da ") +
                 TKVTCedolino::NomeMese(PrimoDelMese(mesi.Termine).addMonths(1)) + QStringLiteral(" in poi e ") +
                 uscita;
    return quali + QStringLiteral(" con giorni dopo la scadenza del termine ") +
           KVTDataConArticolo(QStringLiteral("del"), mesi.Termine) +
           QStringLiteral(", che non si possono elaborare: per proseguire il rapporto, creare una revisione del "
                          "contratto con un termine successivo; altrimenti ") +
           uscita + u'.';
}
