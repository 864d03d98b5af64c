#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>

class TKVTDatabase;

/// The dated parameters of tb_Parametri: amounts that change from a date on and stay
/// available for earlier months, such as the value of a meal ("PASTO") and of an overnight
/// stay ("PERNOTTAMENTO") that price board and lodging given in kind (euro). Each name has a
/// chain of versions; a version ends on the first day of the next one (so on that day both
/// match and the new one wins), the newest has no end.
///
/// One object serves one task and holds one database object for all its operations. Log
/// lines go to tb_Log with the source "TKVTParametri".
class TKVTParametri
{
  public:
    TKVTParametri();
    ~TKVTParametri();

    /// The first day of the version valid at the date; 30/12/1899 when there is none.
    QDate DataValidita(const QString& nome, const QDate& data);
    /// The value of the version valid at the date; 0 when there is none.
    double Valore(const QString& nome, const QDate& data);
    /// Valore of each name, read in one statement; a name without a valid version gives 0.
    QHash<QString, double> Valori(const QStringList& nomi, const QDate& data);

    /// Sets the value of the version starting at `inizio`: updates it when it exists,
    /// inserts it otherwise, then rewrites the ends of the name's chain, in one unit of work.
    /// Logs "PARAMETRI: Modifica parametro …" / "PARAMETRI: Inserito nuovo parametro …" +
    /// " Data Inizio Validità dd/mm/yyyy" (1) or the "ERRORE - " form (99). An empty name
    /// writes nothing and gives false. True when the row was written. Only an administrator
    /// changes the parameters: anyone else gets false and "ERRORE - PARAMETRI: Operazione non
    /// consentita all'utente …" (99). A name holding a character that is not text is refused
    /// with "Nome del parametro" named (KVTRifiutaCaratteriNonAmmessi), nothing written.
    bool ImpostaValore(const QString& nome, double valore, const QDate& inizio);

    /// Deletes the version starting at `inizio` and rewrites the ends of the chain, in one
    /// unit of work. Logs "PARAMETRI: Rimosso parametro …" (1) or "PARAMETRI: Rimozione
    /// parametro …" (99). True when a version was deleted. Refused as ImpostaValore is.
    bool RimuoviValore(const QString& nome, const QDate& inizio);

    /// The first days of all versions, oldest first, each as dd/MM/yyyy followed by CR LF.
    QString Revisioni(const QString& nome);

    /// The date returned when no version is valid: the zero of the date scale, 30/12/1899.
    static QDate DataZero() { return QDate(1899, 12, 30); }

  private:
    std::unique_ptr<TKVTDatabase> m_db;
};
